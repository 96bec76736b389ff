#pragma once

#include "ui/ListItem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillan {

class HomeList;
class RssTreeNode;

// One category row of the Home view: the category's mark, its name and its unread count.
class HomeRow : public ListItem {
public:
    HomeRow(const HomeList& list, int index, std::u16string_view folderName)
        : list_(list), index_(index), folderName_(folderName) {}

    // The reserved folder's stored name ("~!NEWS" ...).
    std::u16string_view GetFolderName() const { return folderName_; }
    // The name the row shows, from the locale.
    std::u16string GetName() const;
    // The unread total of the category's folder; 0 when the tree has no such folder.
    uint32_t GetUnreadCount() const;
    // The count as the row prints it.
    std::u16string GetCountText() const;

    // ListItem:
    void Render(Canvas& canvas, const Rect& rect) override;
    // Changes with the selection mark and the unread count.
    uint32_t GetIdentity() const override;

private:
    const HomeList& list_;
    int index_;
    std::u16string_view folderName_;
};

} // namespace quillan
