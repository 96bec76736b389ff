#pragma once

#include "feeds/MediaRecord.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quillan {

class RequestWait;

// Which of a feed's media a channel keeps on disk: how many audio enclosures (0 for none) and
// whether images.
struct MediaChoice {
    uint32_t audioLimit = 0;
    bool images = false;
};

// The media to keep, in feed order: audio while fewer than the limit were kept, images when they
// are wanted, anything else always.
std::vector<MediaRecord> SelectMedia(std::span<const MediaRecord> media, MediaChoice choice);

// Brings a channel's media directory in line with its feed: deletes the directory when nothing is
// to be kept, else deletes every file that no kept medium names and downloads those missing, one
// at a time. A file already there is complete when its size is the declared length (or no length
// is declared). A download is cancelled once its file has not grown for `idleLimit`; `progress`
// hears the per cent of each download whose length is declared. Returns false only when the
// directory path is unusable.
bool RunMediaStep(const std::string& mediaDirectory, std::span<const MediaRecord> media, MediaChoice choice,
                  const RequestWait& wait, std::chrono::milliseconds idleLimit,
                  const std::function<void(uint32_t percent)>& progress);

} // namespace quillan
