#pragma once

#include "ui/ListItem.h"

#include <cstdint>
#include <string>

namespace quillan {

class GuideList;
class RssTreeNode;

// One row of the Guide's tree: a folder with its expand box and unread total, or a channel with
// its icon and unread count, indented by its depth below the category.
class GuideRow : public ListItem {
public:
    GuideRow(const GuideList& list, RssTreeNode& node, int depth)
        : list_(&list), node_(&node), depth_(depth) {}

    RssTreeNode& GetNode() const { return *node_; }
    // 0 for the entries directly in the category folder.
    int GetDepth() const { return depth_; }
    bool IsFolder() const;
    // The name the row shows: a folder's display name or a channel's title.
    std::u16string GetName() const;
    // A folder's unread total; a switched-on, counted channel's unread stories; else 0.
    uint32_t GetUnreadCount() const;
    // The count as the row prints it; empty when there is nothing unread.
    std::u16string GetCountText() const;

    // ListItem:
    void Render(Canvas& canvas, const Rect& rect) override;
    // Changes with the selection, the expansion, the count, the channel's state and the list's
    // style generation.
    uint32_t GetIdentity() const override;

private:
    void RenderIcon(Canvas& canvas, const Rect& iconRect) const;

    const GuideList* list_;
    RssTreeNode* node_;
    int depth_;
};

} // namespace quillan
