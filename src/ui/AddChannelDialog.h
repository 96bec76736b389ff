#pragma once

#include "ui/DialogFolderList.h"
#include "ui/DialogFrame.h"

#include <optional>
#include <string_view>

class QComboBox;
class QLineEdit;

namespace quillan {

class RssChannelObject;
class RssChannelStore;
class RssTreeNode;

// The Add Channel dialog (template 164): the channel's title, feed address and description, and the
// folder it goes in (any folder outside the weather folder). Done refuses an address that is empty,
// not http or https, or already in that folder, telling why; otherwise it adds the channel, switched
// on and without counted content until its first fetch. An empty title shows the address until the
// feed names the channel.
class AddChannelDialog : public DialogFrame {
public:
    AddChannelDialog(RssChannelStore& store, const RssTreeNode* preferred, QWidget* parent);

    QLineEdit& GetTitleField() const { return *titleField_; }
    QLineEdit& GetAddressField() const { return *addressField_; }
    QLineEdit& GetDescriptionField() const { return *descriptionField_; }
    QComboBox& GetFolderList() const { return *folderList_; }
    // The channel Done added; null before.
    RssChannelObject* GetAddedChannel() const { return added_; }

    // Why an address cannot be subscribed in `folder`: the number of the dialog's message, or
    // nothing when it can. The address is taken less the white space around it.
    static std::optional<unsigned> CheckAddress(std::u16string_view address, const RssTreeNode& folder);

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    RssChannelStore& store_;
    QLineEdit* titleField_ = nullptr;       // child widget
    QLineEdit* addressField_ = nullptr;     // child widget
    QLineEdit* descriptionField_ = nullptr; // child widget
    QComboBox* folderList_ = nullptr;       // child widget
    std::optional<DialogFolderList> folders_;
    RssChannelObject* added_ = nullptr; // owned by the tree
};

// Whether the folder holds, directly, a channel with exactly that link.
bool FolderHoldsChannel(const RssTreeNode& folder, std::u16string_view link);

} // namespace quillan
