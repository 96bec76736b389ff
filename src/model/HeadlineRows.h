#pragma once

#include "model/BitArray.h"
#include "model/HeadlineTree.h"
#include "text/Timestamp.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillan {

// What the headline list asks for: the search text, the direction, the age limit (1 younger than 2
// days, 2 younger than 8, 3 younger than 31, 4 at most 365 days old, anything else no limit), the
// order mode (0 by date, 1 by rank) and whether the channel is the weather channel, which always
// orders by date.
struct HeadlineQuery {
    std::u16string searchText;
    bool descending = false;
    uint32_t ageLimit = 0;
    uint32_t orderMode = 0;
    bool weatherChannel = false;
};

// One row of the headline list: a group row (story null) or a story of that group.
struct HeadlineRow {
    HeadlineTree::Group* group = nullptr;
    RssNewsObject* story = nullptr;

    bool IsGroup() const { return story == nullptr; }
};

// Builds the headline list's rows from a channel's headline tree, off the user-interface thread:
// every group in code order with its unread count stored in it, followed, when the group is
// expanded, by its stories that pass the filter in the order of the query.
class HeadlineRowBuilder {
public:
    // The builder stops soon after `cancel` becomes true; it is read every third story.
    explicit HeadlineRowBuilder(const std::atomic<bool>& cancel) : cancel_(cancel) {}

    // The rows, or nothing when the build was cancelled. Ages are counted against `now`. A story is
    // read when its bit `itemIndex` is set in `readMarks`.
    std::optional<std::vector<HeadlineRow>> Build(HeadlineTree& tree, const BitArray& readMarks,
                                                  const HeadlineQuery& query, Timestamp now);

private:
    // Counts one more story visited; true when the build must stop.
    bool ShouldStop();

    const std::atomic<bool>& cancel_;
    uint32_t visited_ = 0;
};

// True when the story is no older than the age limit allows at time `now` (whole days; a story dated
// after now is 0 days old).
bool IsWithinAgeLimit(Timestamp date, uint32_t ageLimit, Timestamp now);

} // namespace quillan
