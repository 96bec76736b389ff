/*
 * Filters and orders a folder's channels for the Channel view in two steps. GatherChannelEntries
 * walks the tree on the window thread and copies what ordering needs into ChannelEntry values.
 * BuildChannelRows works only on those copies: it keeps entries whose title or description match
 * the search pattern, folds the kept titles to lower case once, sorts the kept indices by the
 * mode's key and maps them back to nodes. The cancel callback is asked every few entries while
 * filtering and folding and once after each phase.
 */
#include "ui/ChannelRowBuilder.h"

#include "model/RssChannelObject.h"
#include "model/RssTree.h"
#include "model/SearchPattern.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace quillan {

namespace {

// How many entries the filter passes between two looks at the cancel flag.
constexpr size_t kCancelCheckInterval = 3;

// Titles compare without regard to case, as a reader expects an alphabetical list: each title is
// folded once per build rather than at every comparison.
std::u16string FoldTitle(const std::u16string& title) {
    std::u16string folded(title);
    for (char16_t& unit : folded) {
        // Each UTF-16 unit is lowered on its own.
        unit = char16_t(std::towlower(wint_t(unit)));
    }
    return folded;
}

// Whether `left` comes before `right` in the mode's ascending order. Counts and times put the
// largest first; equal keys fall back to the title and then to the tree order.
bool ComesBefore(const ChannelEntry& left, const std::u16string& leftTitle, size_t leftIndex,
                 const ChannelEntry& right, const std::u16string& rightTitle, size_t rightIndex,
                 ChannelDisplayMode mode) {
    // Example, unread mode: A with 5 unread and B with 5 fall to the titles, so "alpha" comes
    // before "beta"; with 7 unread B would come first.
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
    if (leftTitle != rightTitle) {
        return leftTitle < rightTitle;
    }
    // The tree index as the last key makes the order strict and total, so equal channels keep
    // their tree order.
    return leftIndex < rightIndex;
}

} // namespace

std::vector<ChannelEntry> GatherChannelEntries(RssTreeNode& folder) {
    std::vector<ChannelEntry> entries;
    WalkTree<RssTreeNode>(folder, [&entries](RssTreeNode& node, size_t) {
        const RssChannelObject* channel = node.AsChannel();
        // Only switched-on channels are gathered; folders and switched-off channels are passed by.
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
        // A pattern that matches everything keeps every entry without testing the texts.
        if (pattern.MatchesEverything() || pattern.Matches(entry.title) ||
            pattern.Matches(entry.description)) {
            kept.push_back(index);
        }
    }
    if (cancelled()) {
        return std::nullopt;
    }
    // Indexed by entry index, so the comparator can look titles up directly; entries filtered out
    // keep empty strings and are never compared.
    std::vector<std::u16string> titles(entries.size());
    for (size_t position = 0; position < kept.size(); ++position) {
        if (position % kCancelCheckInterval == 0 && cancelled()) {
            return std::nullopt;
        }
        titles[kept[position]] = FoldTitle(entries[kept[position]].title);
    }
    std::sort(kept.begin(), kept.end(), [&entries, &titles, &query](size_t left, size_t right) {
        // Swapping the arguments reverses the whole order, ties included: in title mode descending
        // "beta" comes before "alpha".
        if (query.descending) {
            std::swap(left, right);
        }
        return ComesBefore(entries[left], titles[left], left, entries[right], titles[right], right,
                           query.mode);
    });
    // The sort cannot be interrupted, so a cancel raised during it is seen here.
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
