#pragma once

#include <string>

namespace quillan {

// What the desktop's media keys and sound menus reach through MPRIS: the player's controls, its
// status and the podcast it holds.
class MprisTarget {
public:
    enum class MediaKey { PlayPause, Play, Pause, Stop };
    enum class Status { Playing, Paused, Stopped };
    // The podcast loaded; an empty address when none is.
    struct Track {
        std::u16string title;
        std::u16string url;
        double seconds = 0; // 0 while the length is unknown
        friend bool operator==(const Track&, const Track&) = default;
    };

    virtual ~MprisTarget() = default;
    virtual void OnMediaKey(MediaKey key) = 0;
    virtual Status GetStatus() const = 0;
    virtual Track GetTrack() const = 0;
};

} // namespace quillan
