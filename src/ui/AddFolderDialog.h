#pragma once

#include "ui/DialogFolderList.h"
#include "ui/DialogFrame.h"

#include <optional>
#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;

namespace quillan {

class RssChannelStore;
class RssTreeNode;

// The Add Folder dialog (template 160): a name and the folder to put the new folder in ("Root" or
// any folder). Done refuses a name that is empty, too long, holds a '/' or names a reserved or
// existing folder there, telling why; otherwise it makes the folder.
class AddFolderDialog : public DialogFrame {
public:
    // The longest folder name taken, in UTF-16 code units.
    static constexpr size_t kMaxNameLength = 255;

    // `preferred`: the folder chosen when the dialog opens.
    AddFolderDialog(RssChannelStore& store, const RssTreeNode* preferred, QWidget* parent);

    QLineEdit& GetNameField() const { return *nameField_; }
    QComboBox& GetFolderList() const { return *folderList_; }
    // The folder Done made; null before.
    RssTreeNode* GetAddedFolder() const { return added_; }

    // Why a name cannot name a new folder below `parent`: the number of the dialog's message, or
    // nothing when it can. The name is taken as typed, less the white space around it.
    static std::optional<unsigned> CheckName(std::u16string_view name, const RssTreeNode& parent);

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    QLineEdit* nameField_ = nullptr;  // child widget
    QComboBox* folderList_ = nullptr; // child widget
    std::optional<DialogFolderList> folders_;
    RssTreeNode* added_ = nullptr; // owned by the tree
};

} // namespace quillan
