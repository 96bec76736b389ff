#pragma once

#include <QComboBox>

namespace quillan {

class RssTreeNode;

// A drop-down list of the subscription tree's folders, each indented by its depth and shown under
// its display name, for the dialogs that put channels into a folder the user picks.
class FolderChooser : public QComboBox {
public:
    explicit FolderChooser(QWidget* parent = nullptr);

    // Which folders the list offers besides the ordinary ones.
    struct Options {
        // The root itself, as the locale's "Root".
        bool includeRoot = false;
        // The weather folder and everything below it, which hold only forecasts.
        bool includeWeather = false;
    };

    // Lists the folders below `root` in tree order and selects `selected` when it is one of them,
    // else the news folder, else the first entry. The nodes must outlive the list or the next Fill.
    void Fill(RssTreeNode& root, const RssTreeNode* selected, const Options& options);
    // Selects the folder when the list has it; false when it does not.
    bool Select(const RssTreeNode* folder);
    // The folder of the current entry; null when the list is empty.
    RssTreeNode* GetChosenFolder() const;
};

} // namespace quillan
