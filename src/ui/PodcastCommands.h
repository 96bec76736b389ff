#pragma once

#include "ui/MprisTarget.h"
#include "ui/PlayerBar.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quillan {

class MainFrame;
class PodcastMemory;
class RssChannelObject;
class RssNewsObject;

// What the window knows when a player command runs.
struct PodcastContext {
    // The story selected in the Headline view (not owned; null when none).
    const RssNewsObject* story = nullptr;
    // The media directory of the channel selected in the Channel view, ending with '/'; empty when
    // no channel is selected.
    std::string mediaDirectory;
    // The channel's feed address: the speed is remembered per feed. Empty: none is remembered.
    std::u16string feed;
};

// The context for the selected story and channel (either may be null) below the content path: the
// channel's media directory when it has a number, and its feed address.
PodcastContext MakePodcastContext(const RssNewsObject* story, const RssChannelObject* channel,
                                  const std::string& contentPath);

// The "Player" menu's commands, the header's play/pause, the Story view's soft key and the desktop's
// media keys, run on the frame's player; it remembers where each podcast was left and each feed's
// speed.
class PodcastCommands : public MprisTarget, private PlayerBarListener {
public:
    // Neither is owned; `memory` may be null (nothing is remembered).
    PodcastCommands(MainFrame& frame, PodcastMemory* memory);
    ~PodcastCommands() override;
    PodcastCommands(const PodcastCommands&) = delete;
    PodcastCommands& operator=(const PodcastCommands&) = delete;

    // Runs one of the player's commands (32832 to 32881) and repaints the frame; false for any
    // other command.
    bool Run(uint32_t command, const PodcastContext& context);

    // 32845: a player that is not active starts the selected story's downloaded audio when the
    // Headline or Story view shows; everything else toggles play and pause.
    void PlayPause(const PodcastContext& context);
    // 32838: resumes a paused (or finished) player, pauses a playing one; the Story view's soft key,
    // when it is the player's, says what a press does next.
    void TogglePlayPause();
    // 32833: plays the selected story's audio, or toggles it when it is already loaded. False when
    // there is nothing to play or it cannot be opened.
    bool PlayStoryAudio(const PodcastContext& context);
    // 32832: remembers the position, stops, hides the strip and gives the Story soft key back.
    void Stop();
    // 32881, 32880, 32879: a fraction of the duration; nothing while the duration is unknown.
    bool SeekToFraction(double fraction);
    // 32878.
    bool Restart();
    // 32834.
    void ToggleMute();

    // Whether a medium is loaded (the strip shows) and what the menu shows for the volume.
    bool IsMediaLoaded() const;
    // Remembers where the loaded podcast stands; the window calls it before it closes.
    void RememberPosition();
    // Remembers the position and closes the medium, at exit.
    void Close();
    // Called whenever the status or the podcast may have changed (the MPRIS service listens).
    void SetChangeHook(std::function<void()> hook) { changeHook_ = std::move(hook); }

    // MprisTarget: the keys act only while a podcast is loaded.
    void OnMediaKey(MediaKey key) override;
    Status GetStatus() const override;
    Track GetTrack() const override;

    // The address a story's audio plays from: "file://" and the downloaded file in the media
    // directory when it is there; otherwise the enclosure's own address when it is http or https;
    // otherwise empty (no other scheme is ever played).
    static std::u16string GetAudioAddress(const RssNewsObject& story, const std::string& mediaDirectory);
    // The downloaded file's address alone, empty when it is not on disk.
    static std::u16string GetLocalAudioAddress(const RssNewsObject& story, const std::string& mediaDirectory);

private:
    // PlayerBarListener:
    void OnPlayStateChange(int playState) override;
    // Remembers the position every half minute of playing, so that a crash loses little.
    void OnTimeChange() override;
    void OnRateChange(double rate) override;

    void RelabelStorySoftKey(bool playing);
    bool IsStorySoftKeyThePlayers() const;
    void ShowProgress();
    void NotifyChange();

    MainFrame& frame_;
    PlayerBar& player_;
    PodcastMemory* memory_;
    std::u16string feed_;
    double rememberedPosition_ = 0;
    std::function<void()> changeHook_;
};

} // namespace quillan
