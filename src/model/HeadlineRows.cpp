/*
 * Builds headline rows one group at a time. Each group gets its row, then its unread count is
 * computed over all its stories, then, when the group is expanded, its stories within the age
 * limit that pass the search are added. Only that group's story rows are then sorted with the
 * comparator the query picks. The cancel flag is polled through ShouldStop on every story.
 */
#include "model/HeadlineRows.h"

#include "model/SearchPattern.h"
#include "model/WeatherObject.h"

#include <algorithm>

namespace quillan {

namespace {

constexpr uint32_t kSecondsPerDay = 86400;

// A negative index, or one past the end of the marks, counts as unread.
bool IsRead(const RssNewsObject& story, const BitArray& readMarks) {
    const int32_t index = story.GetItemIndex();
    return index >= 0 && uint32_t(index) < readMarks.GetBitCount() && readMarks.TestBit(uint32_t(index));
}

// The title and text, and for a weather story its forecast texts, searched in turn.
bool PassesSearch(const RssNewsObject& story, const SearchPattern& pattern) {
    if (pattern.MatchesEverything() || pattern.Matches(story.GetName()) ||
        pattern.Matches(story.GetDescription())) {
        return true;
    }
    // Only a story whose class name is WeatherObject is cast, and its forecast texts for halves 0
    // and 1 are searched.
    if (story.GetClassName() != u"WeatherObject") {
        return false;
    }
    const auto& weather = static_cast<const WeatherObject&>(story);
    for (int half = 0; half < 2; ++half) {
        if (pattern.Matches(weather.GetShortPrediction(half)) ||
            pattern.Matches(weather.GetPrediction(half))) {
            return true;
        }
    }
    return false;
}

// "Comes before" in ascending order for each of the three comparisons; descending order swaps the
// arguments.
bool ByDate(const RssNewsObject* left, const RssNewsObject* right) {
    if (left->GetDate() != right->GetDate()) {
        return left->GetDate() < right->GetDate();
    }
    // Ties fall back to feed position, which gives std::sort, an unstable sort, a definite order.
    return left->GetItemIndex() < right->GetItemIndex();
}

bool ByRank(const RssNewsObject* left, const RssNewsObject* right) {
    if (left->GetPostRank() != right->GetPostRank()) {
        // A higher rank comes first in ascending order.
        return left->GetPostRank() > right->GetPostRank();
    }
    return left->GetItemIndex() < right->GetItemIndex();
}

bool ByFeedPosition(const RssNewsObject* left, const RssNewsObject* right) {
    return left->GetItemIndex() < right->GetItemIndex();
}

} // namespace

bool IsWithinAgeLimit(Timestamp date, uint32_t ageLimit, Timestamp now) {
    // Whole days are rounded down, so a story 1.9 days old is 1 day old and passes limit 1, which
    // requires fewer than 2 days.
    const uint32_t days = date >= now ? 0 : (now.GetSeconds() - date.GetSeconds()) / kSecondsPerDay;
    switch (ageLimit) {
    case 1:
        return days < 2;
    case 2:
        return days < 8;
    case 3:
        return days < 31;
    case 4:
        return days <= 365;
    default:
        return true;
    }
}

bool HeadlineRowBuilder::ShouldStop() {
    // visited_ rises before the test, so the flag is read on the 3rd, 6th, 9th call and so on. A
    // relaxed load is enough because only the flag itself is read.
    return ++visited_ % 3 == 0 && cancel_.load(std::memory_order_relaxed);
}

std::optional<std::vector<HeadlineRow>> HeadlineRowBuilder::Build(HeadlineTree& tree,
                                                                  const BitArray& readMarks,
                                                                  const HeadlineQuery& query, Timestamp now) {
    const SearchPattern pattern(query.searchText);
    bool (*comesBefore)(const RssNewsObject*, const RssNewsObject*) = ByDate;
    // Order mode 1 orders by rank when any story in the tree has a rank, otherwise by feed
    // position. Other modes, and the weather channel, order by date.
    if (query.orderMode == 1 && !query.weatherChannel) {
        comesBefore = tree.IsRanked() ? ByRank : ByFeedPosition;
    }
    const auto compare = [comesBefore, descending = query.descending](const HeadlineRow& left,
                                                                      const HeadlineRow& right) {
        // Descending swaps the arguments, so ties reverse as well.
        return descending ? comesBefore(right.story, left.story) : comesBefore(left.story, right.story);
    };

    visited_ = 0;
    std::vector<HeadlineRow> rows;
    for (size_t groupIndex = 0; groupIndex < tree.GetGroupCount(); ++groupIndex) {
        HeadlineTree::Group& group = tree.GetGroup(groupIndex);
        // A group row is added even when the group is collapsed or none of its stories match.
        rows.push_back(HeadlineRow{&group, nullptr});
        const size_t firstStory = rows.size();
        uint32_t unread = 0;
        // Unread counts every story in the group, whether or not it passes the filter.
        for (size_t index = 0; index < group.GetItemCount(); ++index) {
            if (ShouldStop()) {
                // On cancel, the partial rows are dropped, but the unread counts already stored in
                // earlier groups remain.
                return std::nullopt;
            }
            RssNewsObject& story = group.GetItem(index);
            if (!IsRead(story, readMarks)) {
                ++unread;
            }
            if (group.IsExpanded() && IsWithinAgeLimit(story.GetDate(), query.ageLimit, now) &&
                PassesSearch(story, pattern)) {
                rows.push_back(HeadlineRow{&group, &story});
            }
        }
        group.SetUnreadCount(unread);
        // Sorting starts after the group row, so the group row stays first.
        if (rows.size() - firstStory > 1) {
            std::sort(rows.begin() + std::ptrdiff_t(firstStory), rows.end(), compare);
        }
    }
    return rows;
}

} // namespace quillan
