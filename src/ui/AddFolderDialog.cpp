/*
 * Builds the Add Folder dialog and checks a typed name before making the folder. The constructor
 * lays out a name field and a folder list, which DialogFolderList fills with the root and the
 * folders, starting on `preferred`. OnDone takes the chosen parent and runs CheckName against it.
 * Only when no refusal comes back does it add a new folder node under that parent and keep a
 * pointer to it in added_.
 */
#include "ui/AddFolderDialog.h"

#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "ui/ProgramMessageBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillan {
namespace {

// kDisplay goes to the DialogFrame constructor; the other numbers are message numbers passed to
// AddHeading or GetMessageText.
constexpr unsigned kDisplay = 160;
constexpr unsigned kNameHeading = 1003;
constexpr unsigned kFolderHeading = 1011;
constexpr unsigned kAddFolderFailed = 45;
// The dialog's own messages: why a name was refused.
constexpr unsigned kNameEmpty = 201;
constexpr unsigned kNameTooLong = 202;
constexpr unsigned kNameHasSlash = 203;
constexpr unsigned kNameReserved = 204;
constexpr unsigned kNameTaken = 205;

QString Trimmed(std::u16string_view name) {
    return QString::fromUtf16(name.data(), qsizetype(name.size())).trimmed();
}

} // namespace

AddFolderDialog::AddFolderDialog(RssChannelStore& store, const RssTreeNode* preferred, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDoneAndCancel, parent) {
    AddHeading(kNameHeading);
    nameField_ = &AddLineEdit();
    AddHeading(kFolderHeading);
    folderList_ = &AddList();
    folders_.emplace(*folderList_, store, FolderScope::kRootAndFolders, preferred);
    nameField_->setFocus();
}

// The checks run in order and the first one that fails decides the message. For example, "  a/b  "
// trims to "a/b", which is neither empty nor too long, so it is refused with kNameHasSlash. Length
// is counted in UTF-16 units after trimming: 255 passes, 256 is refused.
std::optional<unsigned> AddFolderDialog::CheckName(std::u16string_view name, const RssTreeNode& parent) {
    const QString trimmed = Trimmed(name);
    if (trimmed.isEmpty()) {
        return kNameEmpty;
    }
    if (size_t(trimmed.size()) > kMaxNameLength) {
        return kNameTooLong;
    }
    if (trimmed.contains(QLatin1Char('/'))) {
        return kNameHasSlash;
    }
    if (trimmed.startsWith(QString::fromStdU16String(std::u16string(ReservedFolders::kReservedPrefix)))) {
        return kNameReserved;
    }
    // Only folders clash with a new folder's name; a channel with the same name is skipped.
    for (const RssTreeNode* child : parent.GetChildren()) {
        if (child->IsChannel()) {
            continue;
        }
        const std::u16string& stored = child->GetObject().GetName();
        // Both the stored name and the name the folder is shown under are compared, ignoring case,
        // so neither spelling can be reused.
        for (const std::u16string& existing : {stored, GetFolderDisplayName(stored)}) {
            if (QString::fromStdU16String(existing).compare(trimmed, Qt::CaseInsensitive) == 0) {
                return kNameTaken;
            }
        }
    }
    return std::nullopt;
}

bool AddFolderDialog::OnDone() {
    RssTreeNode* parent = folders_->GetChosenFolder();
    // With no folder chosen, the critical message is shown and false keeps the dialog open.
    if (parent == nullptr) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kAddFolderFailed));
        return false;
    }
    const std::u16string name = nameField_->text().toStdU16String();
    if (const std::optional<unsigned> refusal = CheckName(name, *parent)) {
        ShowMessage(QMessageBox::Warning, GetMessageText(*refusal));
        // Focus goes back to the name so the user can correct it at once.
        nameField_->setFocus();
        return false;
    }
    // The folder is stored under the trimmed name, the same string CheckName judged.
    auto folder = std::make_unique<RssObject>(Trimmed(name).toStdU16String());
    // Folders made by the user carry the same mark as the imported ones and the news folder.
    folder->SetFlags(ObjectFlags::kRootOrNews);
    // The tree owns the new node; added_ only points into it.
    added_ = &parent->AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
    return true;
}

} // namespace quillan
