#pragma once

#include "ui/CachedImage.h"
#include "ui/ListItem.h"

#include <cstdint>
#include <string>

namespace quillan {

class ChannelList;
class RssChannelObject;

// One channel row of the Channel view: favicon, title, the line the display mode adds, the unread
// count and a mark for a channel that is queued, being fetched or without content.
class ChannelRow : public ListItem {
public:
    // The working state a row shows, read from the channel's flags.
    enum class State { kIdle, kQueued, kFetching, kFailed };

    ChannelRow(const ChannelList& list, int index) : list_(list), index_(index) {}

    // The channel of the row; null when the row's node holds none.
    const RssChannelObject* GetChannel() const;
    State GetState() const;
    // The second line of the two-line display modes; empty in the one-line modes.
    std::u16string GetDetailText() const;
    // The favicon the row draws: the channel's icon from the image cache, the cache's default while
    // it loads; null without an image cache.
    SharedImage GetIcon() const;

    // ListItem:
    void Render(Canvas& canvas, const Rect& rect) override;
    // Changes with the selection mark, the working state, the unread count, the texts the row
    // shows, the favicon and the list's style (display mode, text size).
    uint32_t GetIdentity() const override;

    // Side of the favicon square and the gap round it.
    static constexpr int kIconSize = 16;
    static constexpr int kMargin = 6;

private:
    const ChannelList& list_;
    int index_;
};

} // namespace quillan
