#pragma once

#include <cstdint>
#include <span>

namespace quillan {

class RssChannelObject;
class RssTreeNode;

// What the Channel view asks of the program around it: the model work of its commands (the
// controller's RefreshNode, RefreshChannels and Unsubscribe, and marking a channel read) and the
// moves along the views.
class ChannelListHost {
public:
    virtual ~ChannelListHost() = default;

    // Queues the channel, or every channel beneath the folder, for refresh.
    virtual void RefreshNode(RssTreeNode& node) = 0;
    // Queues the listed channels for refresh.
    virtual void RefreshChannels(std::span<RssChannelObject* const> channels) = 0;
    // Switches the channel off and takes it out of its folders' totals.
    virtual void Unsubscribe(RssChannelObject& channel) = 0;
    // Marks every story of the channel read and lowers its folders' unread totals.
    virtual void MarkAllRead(RssChannelObject& channel) = 0;
    // Posts a command to the main window, as the menu would.
    virtual void PostCommand(uint32_t command) = 0;
    // Shows the Headline view for the selected channel, sliding.
    virtual void ShowHeadlines() = 0;
    // The list became empty by an unsubscription: the Channel view is to be left.
    virtual void LeaveChannelView() = 0;
    // Whether the frame's search box is open (an empty list then reads "No matches!").
    virtual bool IsSearchOpen() const = 0;
};

} // namespace quillan
