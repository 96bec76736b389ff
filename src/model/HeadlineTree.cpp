/*
 * Keeps a channel's stories in groups sorted by ascending code. Each group holds its stories
 * newest first in runs of up to 512, each run with a parallel date vector used for binary search.
 * Place picks a group from the day boundaries, recomputing them when the clock leaves the cached
 * day, creates the group when it is missing, and inserts the story by date. Any story with a
 * nonzero rank marks the tree as ranked until Clear.
 */
#include "model/HeadlineTree.h"

#include "text/DateTime.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillan {

namespace {

constexpr uint32_t kSecondsPerDay = 86400;

// The longest run of stories kept together before it is split in two.
constexpr size_t kBlockSize = 512;

// Local midnight of the calendar day `days` days after (or, negative, before) the one whose noon is
// given. The day is found from its noon, which never leaves its date when daylight saving moves the
// clock.
Timestamp LocalMidnight(Timestamp noonToday, int days) {
    // Adds whole days to noon, using 64-bit arithmetic so negative offsets work, and then sets the
    // local time to midnight.
    LocalTime day =
        ToLocalTime(Timestamp(uint32_t(int64_t(noonToday.GetSeconds()) + int64_t(days) * kSecondsPerDay)));
    day.hour = 0;
    day.minute = 0;
    day.second = 0;
    return FromLocalTime(day);
}

} // namespace

RssNewsObject& HeadlineTree::Group::GetItem(size_t index) {
    // Uses the const overload and casts away const, so the walk is written once.
    return const_cast<RssNewsObject&>(std::as_const(*this).GetItem(index));
}

const RssNewsObject& HeadlineTree::Group::GetItem(size_t index) const {
    size_t block = 0;
    // Walks the runs, subtracting each run's size. The index must be below the item count, or the
    // walk passes the last run.
    while (index >= blocks_[block].items.size()) {
        index -= blocks_[block].items.size();
        ++block;
    }
    return *blocks_[block].items[index];
}

RssNewsObject& HeadlineTree::Group::InsertItem(size_t position, std::unique_ptr<RssNewsObject> item) {
    // For example, with runs of 3 and 2, position 4 goes to run 1 at offset 1. A position equal to
    // or past the total is appended to the last run.
    for (size_t block = 0; block < blocks_.size(); ++block) {
        if (position < blocks_[block].items.size()) {
            return InsertIntoBlock(block, position, std::move(item));
        }
        position -= blocks_[block].items.size();
    }
    if (blocks_.empty()) {
        // An empty group gets its first run here and fills it at once, so no run stays empty.
        blocks_.emplace_back();
    }
    return InsertIntoBlock(blocks_.size() - 1, blocks_.back().items.size(), std::move(item));
}

RssNewsObject& HeadlineTree::Group::InsertByDate(std::unique_ptr<RssNewsObject> item) {
    const Timestamp date = item->GetDate();
    // Equal dates do not count as newer, so the new story goes before stories with the same date.
    // With dates 9,7,7,5, inserting 7 lands at offset 1.
    const auto isNewer = [date](Timestamp other) { return other > date; };
    // The first run that ends with a story not newer than this one holds the place.
    const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [&](const Block& run) { return isNewer(run.dates.back()); });
    if (block == blocks_.end()) {
        // When every run ends with a newer story, the new one goes last.
        return InsertItem(itemCount_, std::move(item));
    }
    const size_t position = size_t(std::partition_point(block->dates.begin(), block->dates.end(), isNewer) -
                                   block->dates.begin());
    return InsertIntoBlock(size_t(block - blocks_.begin()), position, std::move(item));
}

RssNewsObject& HeadlineTree::Group::InsertIntoBlock(size_t block, size_t position,
                                                    std::unique_ptr<RssNewsObject> item) {
    RssNewsObject& inserted = *item;
    Block& run = blocks_[block];
    // Dates and items are inserted at the same offset, so the two vectors stay parallel.
    run.dates.insert(run.dates.begin() + std::ptrdiff_t(position), item->GetDate());
    run.items.insert(run.items.begin() + std::ptrdiff_t(position), std::move(item));
    ++itemCount_;
    // Splitting a run of 513 keeps 256 in place and moves 257 into a new run right after it. The
    // returned reference stays valid because the story objects themselves do not move.
    if (run.items.size() > kBlockSize) {
        const auto half = std::ptrdiff_t(kBlockSize / 2);
        Block second;
        second.dates.assign(run.dates.begin() + half, run.dates.end());
        second.items.assign(std::make_move_iterator(run.items.begin() + half),
                            std::make_move_iterator(run.items.end()));
        run.dates.resize(kBlockSize / 2);
        run.items.resize(kBlockSize / 2);
        blocks_.insert(blocks_.begin() + std::ptrdiff_t(block) + 1, std::move(second));
    }
    return inserted;
}

void HeadlineTree::Clear() {
    groups_.clear();
    ranked_ = false;
}

HeadlineTree::Group& HeadlineTree::InsertGroup(size_t position, uint32_t code) {
    // A position past the end appends the group.
    position = std::min(position, groups_.size());
    return **groups_.insert(groups_.begin() + std::ptrdiff_t(position), std::make_unique<Group>(code));
}

size_t HeadlineTree::GetItemCount() const {
    size_t count = 0;
    for (const auto& group : groups_) {
        count += group->GetItemCount();
    }
    return count;
}

RssNewsObject& HeadlineTree::Place(std::unique_ptr<RssNewsObject> item, bool grouping) {
    uint32_t code = kToday;
    if (grouping) {
        const Timestamp now = GetNow();
        // The boundaries are recomputed when none are cached yet or when now falls outside [today,
        // tomorrow).
        if (boundaries_.today.IsNone() || now < boundaries_.today || now >= boundaries_.tomorrow) {
            boundaries_ = ComputeBoundaries(now);
        }
        code = Classify(item->GetDate(), boundaries_);
    }
    // The groups are in ascending code order, so the first group with a code at least as large is
    // either the match or the place to insert.
    auto groupPosition = std::find_if(groups_.begin(), groups_.end(),
                                      [code](const auto& group) { return group->GetCode() >= code; });
    Group* group = nullptr;
    if (groupPosition != groups_.end() && (*groupPosition)->GetCode() == code) {
        group = groupPosition->get();
    } else {
        group = &InsertGroup(size_t(groupPosition - groups_.begin()), code);
    }
    RssNewsObject& placed = group->InsertByDate(std::move(item));
    ranked_ = ranked_ || placed.GetPostRank() != 0;
    return placed;
}

uint32_t HeadlineTree::GetAgeGroup(Timestamp date, Timestamp now) {
    return Classify(date, ComputeBoundaries(now));
}

HeadlineTree::Boundaries HeadlineTree::ComputeBoundaries(Timestamp now) {
    LocalTime noon = ToLocalTime(now);
    // With Sunday as day 1, daysIntoWeek is 0 on Sunday, so weekStart is the latest Sunday
    // midnight. On a Tuesday, day 3, it is two days back.
    const int daysIntoWeek = noon.dayOfWeek - 1;
    noon.hour = 12;
    noon.minute = 0;
    noon.second = 0;
    // Noon is used so that whole-day offsets land on the intended date even when a daylight-saving
    // shift is crossed.
    const Timestamp noonToday = FromLocalTime(noon);
    Boundaries boundaries;
    boundaries.today = LocalMidnight(noonToday, 0);
    boundaries.tomorrow = LocalMidnight(noonToday, 1);
    boundaries.yesterday = LocalMidnight(noonToday, -1);
    boundaries.weekStart = LocalMidnight(noonToday, -daysIntoWeek);
    boundaries.lastWeek = LocalMidnight(noonToday, -daysIntoWeek - 7);
    boundaries.twoWeeksAgo = LocalMidnight(noonToday, -daysIntoWeek - 14);
    return boundaries;
}

uint32_t HeadlineTree::Classify(Timestamp date, const Boundaries& boundaries) {
    // The boundaries are checked from newest to oldest, and the first one at or before the date
    // decides the group.
    if (date >= boundaries.today) {
        return kToday;
    }
    if (date >= boundaries.yesterday) {
        return kYesterday;
    }
    if (date >= boundaries.weekStart) {
        // Sunday (day 1) is 9, Saturday (day 7) is 3.
        return 10 - uint32_t(ToLocalTime(date).dayOfWeek);
    }
    if (date >= boundaries.lastWeek) {
        return kLastWeek;
    }
    if (date >= boundaries.twoWeeksAgo) {
        return kTwoWeeksAgo;
    }
    return kReallyOld;
}

} // namespace quillan
