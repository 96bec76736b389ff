#pragma once

#include "text/Timestamp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillan {

class RssTreeNode;

// How the Channel view shows and orders its channels (the View menu's five display modes).
enum class ChannelDisplayMode : int {
    kTitles = 0,                // one line: favicon, title, unread count; ordered by title
    kTitlesAndDescriptions = 1, // two lines: the channel's description below the title
    kUnreadCounts = 2,          // one line; the most unread first
    kLastUpdate = 3,            // two lines: when the channel was last fetched; newest first
    kMostRead = 4,              // two lines: how many stories were opened; most read first
};

inline constexpr int kChannelDisplayModeCount = 5;

// What the builder needs to know of one channel, copied on the window thread so that the worker
// never reads the tree, which the window thread may change at any time. The node is only carried
// through and dereferenced again on the window thread.
struct ChannelEntry {
    RssTreeNode* node = nullptr;
    std::u16string title;
    std::u16string description;
    uint32_t unread = 0;
    Timestamp fetchTime;
    uint64_t readCount = 0;
};

// The rows a build produces: the search text, the reversed order and the display mode.
struct ChannelQuery {
    std::u16string text;
    bool descending = false;
    ChannelDisplayMode mode = ChannelDisplayMode::kTitles;

    bool operator==(const ChannelQuery&) const = default;
};

// Window thread: every switched-on channel at or beneath `folder`, in tree order.
std::vector<ChannelEntry> GatherChannelEntries(RssTreeNode& folder);

// Any thread: the entries whose title or description match the search text, ordered for the mode
// (reversed when descending). Returns nothing as soon as `cancelled` answers true; it is asked
// before and after the ordering and every few entries.
std::optional<std::vector<RssTreeNode*>> BuildChannelRows(const std::vector<ChannelEntry>& entries,
                                                          const ChannelQuery& query,
                                                          const std::function<bool()>& cancelled);

} // namespace quillan
