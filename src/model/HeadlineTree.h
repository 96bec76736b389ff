#pragma once

#include "model/RssNewsObject.h"
#include "text/Timestamp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillan {

// The stories of one channel in age groups ("Today", "Yesterday", the weekdays, "Last week", "Two
// weeks ago", "Really old"), filled by the feed and weather parsers and shown by the headline list.
// Groups are kept in ascending code, the stories of a group newest first. The tree owns its groups
// and stories and belongs to whoever asked for the stories. Group and story addresses stay valid
// until the tree is cleared.
class HeadlineTree {
public:
    // Group codes: 1 today, 2 yesterday, 3 (Saturday) to 9 (Sunday) earlier this week, 10 last
    // week, 11 two weeks ago, 12 older or undated.
    static constexpr uint32_t kToday = 1;
    static constexpr uint32_t kYesterday = 2;
    static constexpr uint32_t kLastWeek = 10;
    static constexpr uint32_t kTwoWeeksAgo = 11;
    static constexpr uint32_t kReallyOld = 12;

    // Flags word of a group: bit 0x10 means expanded.
    static constexpr uint32_t kGroupExpanded = 0x10;
    static constexpr uint32_t kNewGroupFlags = 0x210;

    // One age group and its stories.
    class Group {
    public:
        explicit Group(uint32_t code) : code_(code) {}

        uint32_t GetCode() const { return code_; }
        uint32_t& GetFlags() { return flags_; }
        bool IsExpanded() const { return (flags_ & kGroupExpanded) != 0; }
        // Stories of the group not yet read, as the headline list last counted them.
        uint32_t GetUnreadCount() const { return unreadCount_; }
        void SetUnreadCount(uint32_t count) { unreadCount_ = count; }

        size_t GetItemCount() const { return itemCount_; }
        // Reaching a story by its index walks the group's runs, one step per few hundred stories.
        RssNewsObject& GetItem(size_t index);
        const RssNewsObject& GetItem(size_t index) const;
        Timestamp GetItemDate(size_t index) const { return GetItem(index).GetDate(); }

        // Inserts the story before the one at position; a position at or past the end appends.
        RssNewsObject& InsertItem(size_t position, std::unique_ptr<RssNewsObject> item);
        // Inserts the story after every story strictly newer than itself (the group being newest
        // first, as Place keeps it).
        RssNewsObject& InsertByDate(std::unique_ptr<RssNewsObject> item);

    private:
        // A run of stories and their dates as placed, kept apart so that finding a place reads
        // the dates only.
        struct Block {
            std::vector<Timestamp> dates;
            std::vector<std::unique_ptr<RssNewsObject>> items;
        };

        RssNewsObject& InsertIntoBlock(size_t block, size_t position, std::unique_ptr<RssNewsObject> item);

        uint32_t code_;
        uint32_t flags_ = kNewGroupFlags;
        uint32_t unreadCount_ = 0;
        // The stories in order, in runs of a few hundred: a story placed in the middle of a long
        // group moves the pointers of its run only, so a feed in any order is placed in about
        // n log n steps rather than n squared.
        std::vector<Block> blocks_;
        size_t itemCount_ = 0;
    };

    // Forgets every group and story and the ranked mark.
    void Clear();

    size_t GetGroupCount() const { return groups_.size(); }
    Group& GetGroup(size_t index) { return *groups_[index]; }
    const Group& GetGroup(size_t index) const { return *groups_[index]; }
    // Inserts a new, empty group before the one at position; a position at or past the end appends.
    Group& InsertGroup(size_t position, uint32_t code);
    // The stories of all groups together.
    size_t GetItemCount() const;

    // Places a story: with grouping its age group comes from its date against the local calendar
    // of now (GetNow), without grouping it goes to group 1. A new group is made when the code has
    // none. Within the group the story goes after every story strictly newer than itself, so it
    // comes before stories of the same date placed earlier. Returns the placed story.
    RssNewsObject& Place(std::unique_ptr<RssNewsObject> item, bool grouping);

    // Set once any placed story carries a PostRank value.
    bool IsRanked() const { return ranked_; }

    // The age group of a date seen at the time now, by the local calendar with weeks starting on
    // Sunday: 1 from today's midnight on (the future included), 2 yesterday, 3 to 9 by the weekday
    // (Saturday 3 ... Sunday 9) earlier this week, 10 the week before, 11 the week before that, 12
    // anything older and a date of 0.
    static uint32_t GetAgeGroup(Timestamp date, Timestamp now);

private:
    // The local midnights that divide the groups, worked out once per day rather than per story.
    struct Boundaries {
        Timestamp today;
        Timestamp tomorrow;
        Timestamp yesterday;
        Timestamp weekStart;
        Timestamp lastWeek;
        Timestamp twoWeeksAgo;
    };

    static Boundaries ComputeBoundaries(Timestamp now);
    static uint32_t Classify(Timestamp date, const Boundaries& boundaries);

    std::vector<std::unique_ptr<Group>> groups_;
    bool ranked_ = false;
    Boundaries boundaries_;
};

} // namespace quillan
