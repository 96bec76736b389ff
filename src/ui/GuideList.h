#pragma once

#include "model/RssObject.h"
#include "ui/CategoryView.h"
#include "ui/Font.h"
#include "ui/GuideRow.h"
#include "ui/ListWidget.h"
#include "ui/SearchableView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillan {

class GuideListListener;
class ImageCache;
class RssChannelObject;
class RssChannelStore;
class RssTreeNode;

// The Guide view: the folders and channels of one category as a tree whose folders open and close
// with their expand boxes. The selection and the first row shown are marked in the objects' flag
// words. Choosing a folder opens or closes it; choosing a channel is reported to the listener.
class GuideList : public ListWidget, public CategoryView, public SearchableView {
public:
    // What choosing a row did.
    enum class Activation { None, Expanded, Collapsed, OpenChannel, RefreshChannel };

    // One notch of a mouse wheel, and the rows it scrolls.

    GuideList();

    // The store whose tree the rows show, needed to add and delete entries (not owned; may be null).
    void SetStore(RssChannelStore* store) { store_ = store; }
    // Where the channels' icons come from (not owned; null draws drawn stand-ins).
    void SetImageCache(ImageCache* cache, bool redraw);
    ImageCache* GetImageCache() const { return imageCache_; }
    // Who hears of chosen channels (not owned; may be null).
    void SetListener(GuideListListener* listener) { listener_ = listener; }

    // The category folder shown, or null.
    RssTreeNode* GetCategory() const { return category_; }
    const GuideRow& GetRow(int index) const { return rows_[size_t(index)]; }
    // The row showing the node, or -1.
    int FindRow(const RssTreeNode* node) const;
    // The selected entry, or null.
    RssTreeNode* GetSelectedNode() const;
    bool IsExpanded(const RssTreeNode* folder) const { return expanded_.contains(folder); }
    // Opens or closes a folder of the category; the selection stays on its entry, or moves to the
    // folder when the entry disappears inside it.
    void SetExpanded(RssTreeNode& folder, bool expanded);
    // Opens a closed folder row and closes an open one; false for a channel row or no row.
    bool ToggleFolder(int index);
    // Chooses the row: a folder opens or closes; a channel busy being fetched or queued does
    // nothing, one without counted content asks for a refresh, any other is opened.
    Activation Activate(int index);
    // Builds the rows again from the tree after it changed, keeping the marked selection and top.
    void RebuildRows();
    // Opens every folder above the node and selects it.
    void RevealNode(RssTreeNode& node);
    // Where a new folder or channel goes by default: the selected folder, the selected channel's
    // folder, or the category.
    RssTreeNode* GetTargetFolder() const;
    // Makes a folder with the name below `parent` and selects it; null for an empty name.
    RssTreeNode* AddFolder(RssTreeNode& parent, std::u16string name);
    // Adds the channel below the folder through the store (which counts it in the totals) and
    // selects it; null without a store or for a channel row as the folder.
    RssChannelObject* AddChannel(RssTreeNode& folder, std::unique_ptr<RssChannelObject> channel);
    // Deletes the selected entry with everything below it from the store; the row after it (or
    // before it, at the end) becomes selected. False without a store or a selection.
    bool DeleteSelected();
    // Renders every row anew (after the image cache loaded icons, or a change of style).
    void RestyleRows(bool redraw);
    uint32_t GetStyleGeneration() const { return styleGeneration_; }
    // The expand box of a folder row in list coordinates; empty for a channel row.
    Rect GetExpandBoxRect(int index) const;
    // The expand box within a row's rectangle for the row's indent.
    static Rect ComputeExpandBox(const Rect& row, int indent);
    // How far a row is indented for its depth, kept inside half the row's width.
    int GetIndent(int depth) const;
    const std::u16string& GetQueryText() const { return queryText_; }

    const Font& GetFolderFont() const { return folderFont_; }
    const Font& GetChannelFont() const { return channelFont_; }
    const Font& GetCountFont() const { return countFont_; }
    bool IsSelected(int index) const { return (GetItemFlags(index) & kGuideSelectedFlag) != 0; }

    // Item flag bits of the Guide's marks (in the objects' flag words).
    static constexpr uint32_t kGuideSelectedFlag = ObjectFlags::kGuideSelection;
    static constexpr uint32_t kGuideTopFlag = ObjectFlags::kGuideFirstVisible;

    // CategoryView:
    // A new category shows its top level, closed, with the first row selected; the same category
    // again keeps its open folders and selection and builds the rows anew.
    void ShowCategory(RssTreeNode* folder) override;

    // SearchableView:
    // A non-empty text shows the entries whose names hold it, with the folders above them open;
    // descending lists every folder's entries from the last to the first.
    void SetQuery(const std::u16string& text, bool descending, uint32_t reserved) override;
    bool HasQuery(const std::u16string& text, bool descending) const override;

    // Widget:
    bool OnCreate(HostWindow* window) override;
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Draws the rows anew when the image cache has decoded another favicon.
    bool Tick() override;
    bool OnKeyUp(KeyEvent& event) override;
    bool OnChar(KeyEvent& event) override;
    bool OnPenDown(PointerEvent& event) override;
    bool OnDoubleTap(PointerEvent& event) override;

    // ListWidget:
    Size GetRowSize() const override;
    int GetItemCount() const override { return int(rows_.size()); }
    ListItem* GetItem(int index) override;
    uint32_t GetItemFlags(int index) const override;
    void SetItemFlags(int index, uint32_t flags) override;

private:
    // Builds the rows anew and places the marked top and selection, or the first row for both.
    void Rebuild(bool selectFirst);
    // Shows the rows from topRow with selectedRow (-1: none) selected and on the page, without a
    // slide; the list's top must be unset.
    void PlaceRows(int topRow, int selectedRow);
    // Fills rows_ from the category: every entry of an open folder, or the matches of the query.
    void BuildRows();
    // The folders holding a match of the query somewhere below them.
    std::unordered_set<const RssTreeNode*> FindFoldersWithMatches(const RssTreeNode& category) const;
    // Moves the selection mark to the node (null: none) without touching the rows.
    void MarkSelection(RssTreeNode* node);
    // The row of the node or, when it is hidden, of its nearest shown ancestor; -1 when none.
    int FindShownRow(const RssTreeNode* node) const;
    // Whether the pen point lies on the row's expand box, with a finger's slack around it.
    bool IsOnExpandBox(int index, Point point) const;

    RssChannelStore* store_ = nullptr;
    ImageCache* imageCache_ = nullptr;
    GuideListListener* listener_ = nullptr;
    RssTreeNode* category_ = nullptr;
    std::vector<GuideRow> rows_;
    std::unordered_set<const RssTreeNode*> expanded_;
    std::u16string queryText_;
    bool descending_ = false;
    uint32_t styleGeneration_ = 0;
    Font folderFont_;
    Font channelFont_;
    Font countFont_;
};

} // namespace quillan
