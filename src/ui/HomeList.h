#pragma once

#include "ui/CategoryView.h"
#include "ui/Font.h"
#include "ui/HomeRow.h"
#include "ui/ListWidget.h"

#include <array>
#include <cstdint>

namespace quillan {

class MainFrame;
class RssChannelStore;
class RssTreeNode;

// The Home view: the three categories news, podcasts and weather with their unread counts. Moving
// the selection hands the category to the Guide and the Channel view; choosing it goes forward.
class HomeList : public ListWidget {
public:
    static constexpr int kCategoryCount = 3;

    explicit HomeList(MainFrame& frame);

    // The tree whose reserved folders the rows count (not owned; null shows zero counts).
    void SetStore(RssChannelStore* store, bool redraw);
    // The views that take the selected category (not owned; either may be null).
    void SetCategoryViews(CategoryView* guide, CategoryView* channel);
    // The category folder of the row, or null.
    RssTreeNode* GetCategoryFolder(int index) const;
    // Whether the Guide has something to show for the folder: it holds at least one folder.
    static bool HasGuideContent(const RssTreeNode* folder);
    // Hands the selected category to the views again and decides the Guide's availability anew,
    // after the tree changed; repaints when asked (the rows show the current totals).
    void RefreshCategories(bool redraw);
    // Goes forward from the selected category: to the Guide, or to the Channel view when the Guide
    // is unavailable.
    void ActivateCurrent();

    const HomeRow& GetRow(int index) const { return rows_[size_t(index)]; }
    const Font& GetNameFont() const { return nameFont_; }
    const Font& GetCountFont() const { return countFont_; }
    bool IsSelected(int index) const { return (GetItemFlags(index) & kSelectedFlag) != 0; }

    // Widget:
    bool OnCreate(HostWindow* window) override;

    // ListWidget: the activation keys and a double tap go forward; the character "D" does not.
    bool OnActivate(Activation how) override;

    // ListWidget:
    // Also hands the newly selected category to the views that take it.
    void SetCurrent(int index) override;
    Size GetRowSize() const override;
    int GetItemCount() const override { return kCategoryCount; }
    ListItem* GetItem(int index) override;
    uint32_t GetItemFlags(int index) const override;
    void SetItemFlags(int index, uint32_t flags) override;

private:
    void SelectCategory(int index);

    MainFrame& frame_;
    RssChannelStore* store_ = nullptr;
    CategoryView* guide_ = nullptr;
    CategoryView* channel_ = nullptr;
    std::array<HomeRow, kCategoryCount> rows_;
    std::array<uint32_t, kCategoryCount> flags_{};
    Font nameFont_;
    Font countFont_;
};

} // namespace quillan
