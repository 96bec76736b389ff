#include "ui/DialogFolderList.h"

#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"

#include <QComboBox>
#include <algorithm>

namespace quillan {
namespace {

constexpr unsigned kRootLabel = 47;
// Spaces of indentation per level below the top.
constexpr int kIndent = 3;

void CollectFolders(RssTreeNode& node, std::vector<std::pair<RssTreeNode*, int>>& folders, int depth) {
    for (const std::unique_ptr<RssTreeNode>& child : node.GetChildren()) {
        if (!child->IsChannel()) {
            folders.emplace_back(child.get(), depth);
            CollectFolders(*child, folders, depth + 1);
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
    std::vector<std::pair<RssTreeNode*, int>> tree;
    if (scope == FolderScope::kRootAndFolders) {
        tree.emplace_back(root, 0);
        CollectFolders(*root, tree, 1);
    } else {
        CollectFolders(*root, tree, 0);
    }
    for (const auto& [folder, depth] : tree) {
        const bool weather = IsInWeatherFolder(folder);
        if (scope == FolderScope::kRootAndFolders || weather == (scope == FolderScope::kWeatherFolders)) {
            AddFolder(*folder, depth);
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

void DialogFolderList::AddFolder(RssTreeNode& folder, int depth) {
    const std::u16string name = folder.GetParent() == nullptr
                                    ? GetLocaleText(kRootLabel)
                                    : GetFolderDisplayName(folder.GetObject().GetName());
    list_.addItem(QString(depth * kIndent, QLatin1Char(' ')) + QString::fromStdU16String(name),
                  qlonglong(folders_.size()));
    folders_.push_back(&folder);
}

RssTreeNode* DialogFolderList::GetChosenFolder() const {
    const int index = list_.currentIndex();
    return index < 0 || index >= int(folders_.size()) ? nullptr : folders_[size_t(index)];
}

} // namespace quillan
