/*
 * Fills a combo box with the store's folders and maps its rows back to tree nodes. The constructor
 * walks the tree, keeps the folders the scope allows and hands each to AddFolder, which labels it
 * with its path and appends it to folders_, so row number and vector index stay equal.
 */
#include "ui/DialogFolderList.h"

#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"

#include <QComboBox>
#include <algorithm>

namespace quillan {
namespace {

constexpr unsigned kRootLabel = 47;
const QString kPathSeparator = QStringLiteral(" \u203A ");

// Pre-order and depth first, so each folder comes right before the folders inside it; channel
// nodes are not descended into.
void CollectFolders(RssTreeNode& node, std::vector<RssTreeNode*>& folders) {
    for (const std::unique_ptr<RssTreeNode>& child : node.GetChildren()) {
        if (!child->IsChannel()) {
            folders.push_back(child.get());
            CollectFolders(*child, folders);
        }
    }
}

} // namespace

DialogFolderList::DialogFolderList(QComboBox& list, RssChannelStore& store, FolderScope scope,
                                   const RssTreeNode* preferred)
    : list_(list) {
    RssTreeNode* root = store.GetRoot();
    if (root == nullptr) {
        return;
    }
    std::vector<RssTreeNode*> tree;
    if (scope == FolderScope::kRootAndFolders) {
        tree.push_back(root);
    }
    CollectFolders(*root, tree);
    for (RssTreeNode* folder : tree) {
        const bool weather = IsInWeatherFolder(folder);
        // For the two narrower scopes a folder passes when its being in the weather folder matches
        // the scope: kNewsFolders keeps folders outside it, kWeatherFolders those inside.
        if (scope == FolderScope::kRootAndFolders || weather == (scope == FolderScope::kWeatherFolders)) {
            AddFolder(*folder);
        }
    }
    for (const RssTreeNode* node = preferred; node != nullptr; node = node->GetParent()) {
        const auto found = std::find(folders_.begin(), folders_.end(), node);
        if (found != folders_.end()) {
            list_.setCurrentIndex(int(found - folders_.begin()));
            return;
        }
    }
    list_.setCurrentIndex(folders_.empty() ? -1 : 0);
}

void DialogFolderList::AddFolder(RssTreeNode& folder) {
    // A folder is shown by its path of display names below the root, so that a closed list tells
    // two folders of one name apart.
    QString path;
    // Stops at the root, which has no parent, so the root's own name never enters a path; a folder
    // Tech inside News reads "News › Tech".
    for (const RssTreeNode* node = &folder; node->GetParent() != nullptr; node = node->GetParent()) {
        const QString name = QString::fromStdU16String(GetFolderDisplayName(node->GetObject().GetName()));
        path = path.isEmpty() ? name : name + kPathSeparator + path;
    }
    if (path.isEmpty()) {
        path = QString::fromStdU16String(GetLocaleText(kRootLabel));
    }
    list_.addItem(path, qlonglong(folders_.size()));
    folders_.push_back(&folder);
}

RssTreeNode* DialogFolderList::GetChosenFolder() const {
    const int index = list_.currentIndex();
    return index < 0 || index >= int(folders_.size()) ? nullptr : folders_[size_t(index)];
}

} // namespace quillan
