#pragma once

#include "cli/CliCommand.h"
#include "platform/MessageLoop.h"
#include "refresh/ChannelLoader.h"

#include <cstdint>
#include <string>

namespace quillan {
class HeadlineTree;
class RssChannelObject;
class RssChannelStore;
class RssNewsObject;
struct FeedResult;
} // namespace quillan

namespace quillan::cli {

// A channel's stored stories, read the way the reader reads them when the channel is opened: the
// channel loader reads its feed.xml on the loader's thread while this thread serves the loader's
// messages as the window does. The count and timestamp that come with the finished load are
// applied to the channel as the window applies them: a feed that is not the one the tree last saw
// (another count or timestamp) starts over with every story unread, the folder totals following.
class ChannelStories {
public:
    ChannelStories(CliContext& context, RssChannelStore& store);
    ChannelStories(const ChannelStories&) = delete;
    ChannelStories& operator=(const ChannelStories&) = delete;

    // Reads the channel's stories; one channel per object. False, with one line said on the error
    // stream, when the channel has no stored feed yet or its feed cannot be read; the channel is
    // then unchanged.
    bool Load(RssChannelObject& channel);
    // Whether the load started the channel's read marks over (the tree changed).
    bool ResetReadMarks() const { return resetReadMarks_; }

    // The stories of the load; valid after a true Load while this object lives.
    HeadlineTree& GetHeadlines();
    // The story at that position in the feed; null when the feed has none there.
    const RssNewsObject* FindStory(uint32_t index);
    // Loads the channel and finds its story at that position. Null, with one line said and
    // `status` set, when the feed cannot be read (kExitFailure) or has no such story (kExitUsage).
    const RssNewsObject* OpenStory(RssChannelObject& channel, uint32_t index, int& status);

private:
    enum class Outcome { Pending, Done, Failed };

    intptr_t OnMessage(const Message& message);
    void OnFeedParsed(RssChannelObject& channel, FeedResult& result);

    CliContext& context_;
    RssChannelStore& store_;
    Outcome outcome_ = Outcome::Pending;
    bool resetReadMarks_ = false;
    // The loader sends to the loop, so it is declared after it and goes first.
    MessageLoop loop_;
    ChannelLoader loader_;
};

} // namespace quillan::cli
