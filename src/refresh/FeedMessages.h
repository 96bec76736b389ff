#pragma once

#include "feeds/StoryIdentity.h"
#include "text/Timestamp.h"

#include <cstdint>
#include <string>

namespace quillan {

class RssChannelObject;

// The numbers of the messages the request workers and the channel loader send to the window.
namespace FeedMessage {
inline constexpr uint32_t kFeedStatus = 2025;    // posted: wParam a FeedStatus code, lParam the job's tag
inline constexpr uint32_t kFeedParsed = 2026;    // sent: wParam a FeedResult*, lParam the tag
inline constexpr uint32_t kMediaProgress = 2027; // posted: wParam per cent, lParam the tag
inline constexpr uint32_t kGetFolderPath =
    2028; // sent: wParam a std::vector<std::u16string>*, lParam the object
inline constexpr uint32_t kPostRankFeedId = 2029;   // sent: wParam a uint64_t*, lParam the tag
inline constexpr uint32_t kChannelDirectory = 2030; // sent: wParam a ChannelDirectoryNotice*
inline constexpr uint32_t kLoadStatus = 3025;       // posted: wParam a LoadStatus code, lParam the channel
inline constexpr uint32_t kLoadProgress = 3026; // posted: wParam records parsed so far, lParam the channel
} // namespace FeedMessage

// The first value of a feed status message.
namespace FeedStatus {
inline constexpr uint32_t kFailed = 0;
inline constexpr uint32_t kFetched = 1;
inline constexpr uint32_t kFetching = 2;
inline constexpr uint32_t kQueued = 3;
inline constexpr uint32_t kWorkerIdle = 4;
inline constexpr uint32_t kConnectionNotSetUp = 5;
inline constexpr uint32_t kNetworkError = 6;
} // namespace FeedStatus

// The first value of a load status message.
namespace LoadStatus {
inline constexpr uint32_t kFailed = 0;
inline constexpr uint32_t kStarted = 1;
inline constexpr uint32_t kDone = 2;
} // namespace LoadStatus

// What a fetched or loaded feed turned out to hold, handed to the window with kFeedParsed.
struct FeedResult {
    Timestamp timestamp;
    uint32_t count = 0;
    // The channel text the feed gave (its description, or a weather answer's city); null for none.
    const std::u16string* title = nullptr;
    // Written by the window: whether the channel already had exactly this timestamp and count.
    bool unchanged = false;
    // Where each story of the new feed stood in the old one, so that read marks follow their
    // stories. Null when the old feed is unknown (a first fetch, a load from disk); the read marks of a
    // changed feed are then all cleared.
    const PreviousStoryIndexes* previousIndexes = nullptr;
};

// A channel that got a content directory, handed to the window with kChannelDirectory.
struct ChannelDirectoryNotice {
    RssChannelObject* channel = nullptr;
    uint32_t number = 0;
};

// The channel named by a message's tag or object value.
inline RssChannelObject* ChannelFromTag(intptr_t tag) {
    return reinterpret_cast<RssChannelObject*>(tag);
}
inline intptr_t TagFromChannel(const RssChannelObject* channel) {
    return reinterpret_cast<intptr_t>(channel);
}

} // namespace quillan
