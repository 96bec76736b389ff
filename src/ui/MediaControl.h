#pragma once

#include <string>
#include <string_view>

namespace quillan {

// The calls the player makes on a media engine: open a URL (which starts playback), close, the
// play state by number, the controls (play, stop, pause, position and its text), the settings
// (which items exist, mute, volume), the current medium's duration and the playback rate.
// Every call reports whether the engine carried it out; a failed call changes nothing.
class MediaControl {
public:
    // The play states by number, as the player tells them apart.
    enum PlayState : int {
        kUndefined = 0,
        kStopped = 1,
        kPaused = 2,
        kPlaying = 3,
        kScanForward = 4,
        kScanReverse = 5,
        kBuffering = 6,
        kWaiting = 7,
        kMediaEnded = 8,
        kTransitioning = 9,
        kReady = 10,
        kReconnecting = 11,
    };

    virtual ~MediaControl() = default;

    // Gives up the medium and stops.
    virtual bool Close() = 0;
    // Loads the medium at the address ("file://..." or "http(s)://...") and starts playing it.
    virtual bool SetUrl(std::u16string_view url) = 0;
    virtual int GetPlayState() const = 0;

    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    // Seconds from the start of the medium. A position set before the medium is loaded is taken
    // as soon as it is.
    virtual bool GetCurrentPosition(double& seconds) const = 0;
    virtual bool SetCurrentPosition(double seconds) = 0;
    // The position as "MM:SS" ("H:MM:SS" past an hour).
    virtual bool GetCurrentPositionString(std::u16string& text) const = 0;

    // Whether the settings item ("Volume", "Mute") can be read and set.
    virtual bool IsAvailable(std::u16string_view item) const = 0;
    virtual bool GetMute(bool& muted) const = 0;
    virtual bool SetMute(bool muted) = 0;
    // 0 to 100.
    virtual bool GetVolume(int& volume) const = 0;
    virtual bool SetVolume(int volume) = 0;

    // The current medium's length in seconds; false while it is not known.
    virtual bool GetDuration(double& seconds) const = 0;
    // 1.0 is normal speed.
    virtual bool SetRate(double rate) = 0;
};

// A time in whole seconds as a media control writes positions: "MM:SS", or "H:MM:SS" from an hour
// on; negative times count as 0.
std::u16string FormatMediaTime(double seconds);

} // namespace quillan
