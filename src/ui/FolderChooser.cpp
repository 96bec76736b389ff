/*
 * Fills a combo box from a walk of the subscription tree and stores each folder node's address as
 * its entry's data. Select and GetChosenFolder go from node to entry and back by that address
 * rather than by name. Fill clears the list before rebuilding it, so addresses from an earlier
 * fill do not remain. The walk's depth sets each entry's indent, and the selection falls back in a
 * fixed order.
 */
#include "ui/FolderChooser.h"

#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssTree.h"

namespace quillan {

namespace {

// The label of the tree's root in folder lists.
constexpr unsigned kTextRoot = 47;

// How far each level of the tree is indented in the list.
const QString kIndent = QStringLiteral("    ");

} // namespace

FolderChooser::FolderChooser(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keeps the closed box at least 12 characters wide, whatever the folder names.
    setMinimumContentsLength(12);
}

void FolderChooser::Fill(RssTreeNode& root, const RssTreeNode* selected, const Options& options) {
    clear();
    const RssTreeNode* news = nullptr;
    WalkTree<RssTreeNode>(root, [&](RssTreeNode& node, size_t depth) {
        if (node.IsChannel()) {
            return true;
        }
        const std::u16string& name = node.GetObject().GetName();
        // Only a top-level folder with the news name is remembered; it is the fallback when
        // `selected` is not listed.
        if (depth == 1 && name == ReservedFolders::kNews) {
            news = &node;
        }
        // A walk cannot skip a subtree, so the weather folder's are left out by their ancestor.
        for (const RssTreeNode* above = &node; !options.includeWeather && above != &root;
             above = above->GetParent()) {
            // Drops the node when it, or any ancestor below the root, is a top-level folder with
            // the weather name; a folder two levels under weather is caught on the second step up.
            // With includeWeather set, the loop ends before its first step.
            if (above->GetParent() == &root && above->GetObject().GetName() == ReservedFolders::kWeather) {
                return true;
            }
        }
        // Depth 0 is the root itself; it is listed only under the locale's root label, never under
        // its own name.
        if (depth == 0) {
            if (options.includeRoot) {
                addItem(QString::fromStdU16String(GetLocaleText(kTextRoot)),
                        QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
            }
            return true;
        }
        // With the root listed, a top-level folder (depth 1) gets one indent under it; without the
        // root, top-level folders start flush at level 0.
        const int level = static_cast<int>(depth) - (options.includeRoot ? 0 : 1);
        addItem(kIndent.repeated(level) + QString::fromStdU16String(GetFolderDisplayName(name)),
                QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
        return true;
    });
    // Order: the requested folder, then news, then the first entry; an empty list is left with no
    // selection.
    if (!Select(selected) && !Select(news) && count() > 0) {
        setCurrentIndex(0);
    }
}

bool FolderChooser::Select(const RssTreeNode* folder) {
    if (!folder) {
        return false;
    }
    // Matching is by address, so a node that was filtered out or belongs to another tree is not
    // found.
    const int index = findData(QVariant::fromValue(reinterpret_cast<quintptr>(folder)));
    if (index < 0) {
        return false;
    }
    setCurrentIndex(index);
    return true;
}

RssTreeNode* FolderChooser::GetChosenFolder() const {
    if (currentIndex() < 0) {
        return nullptr;
    }
    // Turns the stored address back into a node, which is valid only while the nodes from the last
    // Fill live.
    return reinterpret_cast<RssTreeNode*>(currentData().value<quintptr>());
}

} // namespace quillan
