/*
 * Provides the dialog that adds a news channel. The constructor lays out the title, address,
 * description and folder fields. OnDone checks the chosen folder and the address through
 * CheckAddress and FolderHoldsChannel. Only after those checks pass does it create the channel,
 * flag it and hand it to the store.
 */
#include "ui/AddChannelDialog.h"

#include "model/RssChannelStore.h"
#include "net/UrlHost.h"
#include "platform/Utf.h"
#include "ui/ProgramMessageBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 164;
constexpr unsigned kTitleHeading = 1005;
constexpr unsigned kAddressHeading = 1009;
constexpr unsigned kDescriptionHeading = 1007;
constexpr unsigned kFolderHeading = 1011;
constexpr unsigned kAddChannelFailed = 46;
// The dialog's own messages: why an address was refused.
constexpr unsigned kAddressEmpty = 201;
constexpr unsigned kAddressNotWeb = 202;
constexpr unsigned kAddressTaken = 203;

std::u16string Trimmed(const QString& text) {
    return text.trimmed().toStdU16String();
}

} // namespace

AddChannelDialog::AddChannelDialog(RssChannelStore& store, const RssTreeNode* preferred, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDoneAndCancel, parent), store_(store) {
    AddHeading(kTitleHeading);
    titleField_ = &AddLineEdit();
    AddHeading(kAddressHeading);
    addressField_ = &AddLineEdit();
    addressField_->setPlaceholderText(QStringLiteral("https://"));
    AddHeading(kDescriptionHeading);
    descriptionField_ = &AddLineEdit();
    AddHeading(kFolderHeading);
    folderList_ = &AddList();
    // `folders_` can only be constructed once the list widget exists, since it is given that list
    // along with the store and the preferred folder.
    folders_.emplace(*folderList_, store, FolderScope::kNewsFolders, preferred);
    titleField_->setFocus();
}

std::optional<unsigned> AddChannelDialog::CheckAddress(std::u16string_view address,
                                                       const RssTreeNode& folder) {
    // The address is trimmed the same way as in OnDone, so the duplicate test compares the exact
    // form that would be stored.
    const std::u16string trimmed = Trimmed(QString::fromUtf16(address.data(), qsizetype(address.size())));
    if (trimmed.empty()) {
        return kAddressEmpty;
    }
    // The checks run in order and the first failure wins, so "  " gives the empty-address message
    // rather than the not-web one.
    if (!FindUrlHost(ToUtf8(trimmed))) {
        return kAddressNotWeb;
    }
    if (FolderHoldsChannel(folder, trimmed)) {
        return kAddressTaken;
    }
    return std::nullopt;
}

bool AddChannelDialog::OnDone() {
    RssTreeNode* folder = folders_->GetChosenFolder();
    if (folder == nullptr) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kAddChannelFailed));
        return false;
    }
    // On any refusal nothing is created: false is returned after the message, with focus back on
    // the address field.
    if (const std::optional<unsigned> refusal =
            CheckAddress(addressField_->text().toStdU16String(), *folder)) {
        ShowMessage(QMessageBox::Warning, GetMessageText(*refusal));
        addressField_->setFocus();
        return false;
    }
    const std::u16string address = Trimmed(addressField_->text());
    std::u16string title = Trimmed(titleField_->text());
    if (title.empty()) {
        // An empty title falls back to the trimmed address.
        title = address;
    }
    auto channel =
        std::make_unique<RssChannelObject>(std::move(title), address, Trimmed(descriptionField_->text()));
    // Switched on, and without counted content until its first fetch.
    channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    added_ = &store_.AddChannel(*folder, std::move(channel));
    return true;
}

bool FolderHoldsChannel(const RssTreeNode& folder, std::u16string_view link) {
    for (const RssTreeNode* child : folder.GetChildren()) {
        const RssChannelObject* channel = child->AsChannel();
        // Only the folder's direct children are compared, using exact, case-sensitive equality of
        // the link.
        if (channel != nullptr && channel->GetLink() == link) {
            return true;
        }
    }
    return false;
}

} // namespace quillan
