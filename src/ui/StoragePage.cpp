/*
 * Lists the places where channel content can be kept, moves the content on Done, and can delete
 * all of it. DirectoryPath gives every path one spelling, so plain string comparison and prefix
 * tests work. currentPath_ follows where the content is now and changes only after a successful
 * copy. A move runs through mover_; only after that is the old tree deleted and the new path
 * stored and passed to the hook. Deleting all content calls releaseContent, then clears the file
 * tree and the store, then calls contentDeleted.
 */
#include "ui/StoragePage.h"

#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "ui/ProgramMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <filesystem>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 183;
constexpr unsigned kMovingLabel = 2;
constexpr unsigned kDeviceLabel = 6;
constexpr unsigned kHeading = 1019;
constexpr unsigned kDeleteButton = 1020;
constexpr unsigned kDeleteQuestion = 60;
constexpr unsigned kCannotCreatePath = 61;
constexpr unsigned kOutOfSpace = 62;

// A directory path in one spelling: normalised, ending with '/'.
std::string DirectoryPath(const std::string& path) {
    // Example: "/a/b/../c" becomes "/a/c/", and "/a/c" gains a trailing '/', so both spellings
    // compare equal.
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    if (normal.empty() || normal.back() != '/') {
        normal += '/';
    }
    return normal;
}

// Whether one directory lies inside the other: the content cannot be moved into itself.
bool Nested(const std::string& first, const std::string& second) {
    // The trailing '/' keeps sibling names apart: "/a/" and "/a/b/" count as nested, while "/ab/"
    // and "/a/" do not.
    return first.starts_with(second) || second.starts_with(first);
}

// The wait cursor for the life of the object.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

StoragePage::StoragePage(Settings& settings, RssChannelStore& store, std::vector<ContentLocation> locations,
                         Hooks hooks, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings), store_(store),
      locations_(std::move(locations)), hooks_(std::move(hooks)),
      currentPath_(DirectoryPath(GetContentPath(settings))), mover_(GetLabelText(kMovingLabel), this) {
    // Paths are normalised before the comparison below, so the current place matches its entry
    // even when the two are spelled differently.
    for (ContentLocation& location : locations_) {
        location.path = DirectoryPath(location.path);
    }
    const bool listed =
        std::any_of(locations_.begin(), locations_.end(),
                    [this](const ContentLocation& location) { return location.path == currentPath_; });
    if (!listed) {
        // The path serves as the label, so this entry shows its path instead of the device label.
        locations_.push_back({currentPath_, currentPath_});
    }
    AddHeading(kHeading);
    locationList_ = &AddList();
    for (size_t index = 0; index < locations_.size(); ++index) {
        const ContentLocation& location = locations_[index];
        const QString label =
            location.label.empty() ? GetLabelText(kDeviceLabel) : QString::fromStdString(location.label);
        // Each item's data holds its index into locations_.
        locationList_->addItem(label, qlonglong(index));
    }
    SelectCurrent();
    deleteButton_ = &AddButton(kDeleteButton);
    deleteButton_->setAutoDefault(false);
    connect(deleteButton_, &QPushButton::clicked, this, [this] { DeleteAllContent(); });
}

void StoragePage::SelectCurrent() {
    for (size_t index = 0; index < locations_.size(); ++index) {
        if (locations_[index].path == currentPath_) {
            locationList_->setCurrentIndex(int(index));
        }
    }
}

bool StoragePage::OnDone() {
    const int index = locationList_->currentIndex();
    // With no selection, or with the current place chosen, the page closes and nothing is moved.
    if (index < 0 || locations_[size_t(index)].path == currentPath_) {
        return true;
    }
    const std::string chosen = locations_[size_t(index)].path;
    // Copying into a directory inside the source, or the other way round, is refused before any
    // file is touched; the current place is selected again.
    if (Nested(chosen, currentPath_) || !CreatePath(chosen)) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kCannotCreatePath));
        SelectCurrent();
        return false;
    }
    switch (mover_.Copy(currentPath_, chosen)) {
    case ContentMoveDialog::Result::kCopied:
        break;
    case ContentMoveDialog::Result::kFailed:
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kOutOfSpace));
        SelectCurrent();
        return false;
    case ContentMoveDialog::Result::kCancelled:
        SelectCurrent();
        return false;
    }
    // The old tree is deleted and the setting changed only after kCopied; a failed or cancelled
    // copy returns above with currentPath_ and the setting unchanged.
    DeleteTree(currentPath_);
    SetContentPath(settings_, chosen);
    currentPath_ = chosen;
    contentMoved_ = true;
    if (hooks_.setContentPath) {
        hooks_.setContentPath(chosen);
    }
    return true;
}

void StoragePage::DeleteAllContent() {
    // contentDeleted_ makes the question and the deletion happen at most once per page.
    if (contentDeleted_ || ShowMessage(QMessageBox::Question, quillan::GetMessageText(kDeleteQuestion),
                                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    const WaitCursor waitCursor;
    if (hooks_.releaseContent) {
        // The hook runs before any file is removed, so the program lets go of the content first.
        hooks_.releaseContent();
    }
    DeleteTree(currentPath_);
    // The place itself stays: the next fetch makes its channel directories there.
    CreatePath(currentPath_);
    store_.ClearAllContent();
    contentDeleted_ = true;
    if (hooks_.contentDeleted) {
        hooks_.contentDeleted();
    }
    deleteButton_->setEnabled(false);
    // Focus moves to the list because the button that had it is now disabled.
    locationList_->setFocus();
}

} // namespace quillan
