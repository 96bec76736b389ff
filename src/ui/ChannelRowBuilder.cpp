#include "ui/ChannelRowBuilder.h"

#include "model/RssChannelObject.h"
#include "model/RssTree.h"
#include "model/SearchPattern.h"

#include <algorithm>
#include <cwctype>

namespace quillan {

namespace {

// How many entries the filter passes between two looks at the cancel flag.
constexpr size_t kCancelCheckInterval = 3;

// Titles compare without regard to case, as a reader expects an alphabetical list.
int CompareTitles(const std::u16string& left, const std::u16string& right) {
    const size_t length = std::min(left.size(), right.size());
    for (size_t index = 0; index < length; ++index) {
        const auto a = std::towlower(wint_t(left[index]));
        const auto b = std::towlower(wint_t(right[index]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

// Whether `left` comes before `right` in the mode's ascending order. Counts and times put the
// largest first; equal keys fall back to the title and then to the tree order.
bool ComesBefore(const ChannelEntry& left, size_t leftIndex, const ChannelEntry& right, size_t rightIndex,
                 ChannelDisplayMode mode) {
    switch (mode) {
    case ChannelDisplayMode::kUnreadCounts:
        if (left.unread != right.unread) {
            return left.unread > right.unread;
        }
        break;
    case ChannelDisplayMode::kLastUpdate:
        if (left.fetchTime != right.fetchTime) {
            return left.fetchTime > right.fetchTime;
        }
        break;
    case ChannelDisplayMode::kMostRead:
        if (left.readCount != right.readCount) {
            return left.readCount > right.readCount;
        }
        break;
    case ChannelDisplayMode::kTitles:
    case ChannelDisplayMode::kTitlesAndDescriptions:
        break;
    }
    if (const int order = CompareTitles(left.title, right.title); order != 0) {
        return order < 0;
    }
    return leftIndex < rightIndex;
}

} // namespace

std::vector<ChannelEntry> GatherChannelEntries(RssTreeNode& folder) {
    std::vector<ChannelEntry> entries;
    WalkTree<RssTreeNode>(folder, [&entries](RssTreeNode& node, size_t) {
        const RssChannelObject* channel = node.AsChannel();
        if (channel != nullptr && channel->HasFlag(ObjectFlags::kSwitchedOn)) {
            entries.push_back(ChannelEntry{&node, channel->GetName(), channel->GetDesc(),
                                           channel->GetUnread(), channel->GetFetchTime(),
                                           channel->GetFavCount()});
        }
        return true;
    });
    return entries;
}

std::optional<std::vector<RssTreeNode*>> BuildChannelRows(const std::vector<ChannelEntry>& entries,
                                                          const ChannelQuery& query,
                                                          const std::function<bool()>& cancelled) {
    const SearchPattern pattern(query.text);
    std::vector<size_t> kept;
    kept.reserve(entries.size());
    for (size_t index = 0; index < entries.size(); ++index) {
        if (index % kCancelCheckInterval == 0 && cancelled()) {
            return std::nullopt;
        }
        const ChannelEntry& entry = entries[index];
        if (pattern.MatchesEverything() || pattern.Matches(entry.title) ||
            pattern.Matches(entry.description)) {
            kept.push_back(index);
        }
    }
    if (cancelled()) {
        return std::nullopt;
    }
    std::sort(kept.begin(), kept.end(), [&entries, &query](size_t left, size_t right) {
        return query.descending ? ComesBefore(entries[right], right, entries[left], left, query.mode)
                                : ComesBefore(entries[left], left, entries[right], right, query.mode);
    });
    if (cancelled()) {
        return std::nullopt;
    }
    std::vector<RssTreeNode*> rows;
    rows.reserve(kept.size());
    for (const size_t index : kept) {
        rows.push_back(entries[index].node);
    }
    return rows;
}

} // namespace quillan
