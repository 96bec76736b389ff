#pragma once

#include "ui/CategoryView.h"
#include "ui/ChannelListBuilder.h"
#include "ui/ChannelRow.h"
#include "ui/Font.h"
#include "ui/ListWidget.h"
#include "ui/SearchableView.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace quillan {

class ChannelListHost;
class ImageCache;
class RssChannelObject;
class RssTreeNode;

// The Channel view: the switched-on channels at or beneath the chosen folder, filtered by the
// frame's search text and ordered by the display mode. The rows are ordered on a worker thread;
// while it works the list shows its busy indicator. Choosing a channel opens its headlines.
class ChannelList : public ListWidget, public CategoryView, public SearchableView {
public:
    // The View menu's commands of the five display modes, by mode.
    static constexpr uint32_t kModeCommands[kChannelDisplayModeCount] = {32864, 32866, 32865, 32867, 32868};
    static constexpr uint32_t kRefreshSelectedCommand = 32776;
    static constexpr uint32_t kRefreshListCommand = 32889;
    static constexpr uint32_t kUnsubscribeCommand = 32811;
    static constexpr uint32_t kMarkAllReadCommand = 32812;

    // Neither the host nor the image cache is owned; either may be null (nothing is asked of a
    // missing host, and rows without a cache draw no favicon).
    explicit ChannelList(ChannelListHost* host = nullptr, ImageCache* images = nullptr);
    ~ChannelList() override;

    void SetHost(ChannelListHost* host) { host_ = host; }
    void SetImageCache(ImageCache* images) { images_ = images; }
    ImageCache* GetImageCache() const { return images_; }
    RssTreeNode* GetFolder() const { return folder_; }

    // Reads the folder's channels again and rebuilds the rows, keeping the selected channel
    // selected when it is still listed. The rows point into the tree: a channel or folder taken
    // out of it must be followed by Rebuild (or ShowCategory) before the list draws again.
    void Rebuild();
    // The controller changed channels' flags or counts: rows whose look changed draw anew.
    void RefreshStates(bool redraw);
    // Applies a finished build, if there is one; true when it did. Tick calls it too.
    bool ApplyFinishedBuild();
    // A build is waiting, running or not yet applied (applies a finished one first).
    bool HasBackgroundWork();
    // The builder's worker is told of each build as it begins (tests watch it).
    void SetBuildObserver(ChannelListBuilder::BuildObserver observer);

    ChannelDisplayMode GetDisplayMode() const { return query_.mode; }
    // Changes the rows' look and order; rebuilds when the mode differs.
    void SetDisplayMode(ChannelDisplayMode mode);
    const ChannelQuery& GetQuery() const { return query_; }

    // The Channel view's commands: refresh the selected entry (32776), refresh every listed
    // channel (32889), unsubscribe the selected channel (32811), mark it read (32812) and the
    // display modes (32864 to 32868). False for any other command.
    bool HandleCommand(uint32_t command);
    // Unsubscribe is offered when the selected entry is a channel.
    bool CanUnsubscribe() const { return GetSelectedChannel() != nullptr; }
    // The display modes are offered when the list has no background work.
    bool CanChangeDisplayMode() const { return !builder_.HasWork(); }
    void RefreshSelected();
    void RefreshListed();
    // Switches the selected channel off through the host and drops its row; an emptied list asks
    // the host to leave the view.
    void UnsubscribeSelected();
    // Marks the selected channel's stories read through the host; its row draws anew.
    void MarkSelectedRead();
    // What choosing the selected row does: nothing while its channel is queued or being fetched,
    // a refresh (command 32776) when it has no content, otherwise the Headline view.
    void ActivateCurrent();

    RssTreeNode* GetNode(int index) const;
    RssTreeNode* GetSelectedNode() const { return GetNode(GetCurrent()); }
    RssChannelObject* GetSelectedChannel() const;
    const ChannelRow& GetRow(int index) const { return items_[size_t(index)]; }
    bool IsSelected(int index) const { return (GetItemFlags(index) & kSelectedFlag) != 0; }
    // Shown in place of rows: "No matches!" while the search box is open, else "No items!"; empty
    // with no folder or while building.
    std::u16string GetEmptyText() const;

    const Font& GetTitleFont(bool unread) const { return unread ? unreadFont_ : titleFont_; }
    const Font& GetDetailFont() const { return detailFont_; }
    const Font& GetCountFont() const { return countFont_; }
    // Changes whenever every row has to render anew (display mode, text size).
    uint32_t GetStyleGeneration() const { return styleGeneration_; }
    bool HasDetailLine() const;

    // CategoryView: shows the channels at or beneath the folder; null shows nothing.
    void ShowCategory(RssTreeNode* folder) override;
    // SearchableView:
    void SetQuery(const std::u16string& text, bool descending, uint32_t reserved) override;
    bool HasQuery(const std::u16string& text, bool descending) const override;

    // Widget:
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Applies a finished build. While building it repaints the busy indicator and reports no
    // animation, so the indicator walks on the slow idle timer without holding the fast one.
    bool Tick() override;
    // Every way of choosing a row activates it (see ActivateCurrent).
    bool OnActivate(Activation how) override;
    bool OnCreate(HostWindow* window) override;

    // ListWidget:
    Size GetRowSize() const override;
    int GetItemCount() const override { return int(rows_.size()); }
    ListItem* GetItem(int index) override;
    uint32_t GetItemFlags(int index) const override;
    void SetItemFlags(int index, uint32_t flags) override;

private:
    // Forgets the rows and hands the folder's channels to the builder.
    void StartBuild(RssTreeNode* keepSelected);
    // The selected channel, or while a build runs the one it is to select again.
    RssTreeNode* GetSelectionToKeep() const;
    void SetRows(std::vector<RssTreeNode*> rows, RssTreeNode* keepSelected);
    std::vector<RssChannelObject*> GetListedChannels() const;
    void Restyle();

    ChannelListHost* host_;
    ImageCache* images_;
    RssTreeNode* folder_ = nullptr;
    ChannelQuery query_;
    std::vector<RssTreeNode*> rows_;
    // Row items by index; a deque keeps their addresses while it grows.
    std::deque<ChannelRow> items_;
    // The channel to select again when the build under way is applied.
    RssTreeNode* keepSelected_ = nullptr;
    Font titleFont_;
    Font unreadFont_;
    Font detailFont_;
    Font countFont_;
    uint32_t styleGeneration_ = 0;
    ChannelListBuilder builder_;
};

} // namespace quillan
