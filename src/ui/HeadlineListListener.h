#pragma once

#include <cstdint>

namespace quillan {

class RssChannelObject;
class RssNewsObject;

// What the Headline view asks of the program around it: the Story view follows its selection, a
// chosen story is shown, and read marks change through the program so that the counts of the
// other views follow.
class HeadlineListListener {
public:
    virtual ~HeadlineListListener() = default;

    // The selection moved: the story of the selected row, or null for a group row or none. The
    // Story view is to hold that story.
    virtual void OnStorySelected(RssNewsObject* story) = 0;
    // The selected story was chosen: the list has had its frame slide to the Story view (a list
    // without a frame leaves that to the listener).
    virtual void OnOpenStory(RssNewsObject& story) = 0;
    // Marks the channel's story at `itemIndex` read or unread, the totals of the folders above
    // following (the Channel, Guide and Home views then draw their counts anew).
    virtual void SetStoryRead(RssChannelObject& channel, uint32_t itemIndex, bool read) = 0;
    // Whether the frame's search box is open (an empty list then reads "No matches!").
    virtual bool IsSearchOpen() const = 0;
};

} // namespace quillan
