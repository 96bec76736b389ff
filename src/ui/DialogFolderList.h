#pragma once

#include <vector>

class QComboBox;

namespace quillan {

class RssChannelStore;
class RssTreeNode;

// Which folders a dialog's folder list offers.
enum class FolderScope {
    // "Root" and every folder (Add Folder).
    kRootAndFolders,
    // Every folder outside the weather folder (Add Channel).
    kNewsFolders,
    // The weather folder and the folders inside it (the weather form).
    kWeatherFolders,
};

// Fills a dialog's spin list with the folders of the tree in tree order, each under its path of
// display names ("News & RSS › Tech"), and tells which one is chosen.
class DialogFolderList {
public:
    // Selects `preferred`, or the nearest folder above it that the list holds, else the first.
    DialogFolderList(QComboBox& list, RssChannelStore& store, FolderScope scope,
                     const RssTreeNode* preferred);

    // The chosen folder; null when the list is empty.
    RssTreeNode* GetChosenFolder() const;
    int GetFolderCount() const { return int(folders_.size()); }

private:
    void AddFolder(RssTreeNode& folder);

    QComboBox& list_;
    std::vector<RssTreeNode*> folders_; // in list order; the tree owns them
};

} // namespace quillan
