/*
 * Copies a directory tree into another directory under a window-modal progress dialog and undoes a
 * partial copy. Copy first lists the whole source with ListTree, totalling the file sizes, and
 * asks the probe for free space; only then does it show the wait cursor and the dialog. Entries
 * are then made in listing order, and the copier reports each piece through a callback that
 * advances the bar and polls Cancel. Only paths the copy itself creates go into madeDirectories_
 * and madeFiles_. RollBack removes exactly those on failure or cancel.
 */
#include "ui/ContentMoveDialog.h"

#include "config/Locale.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace quillan {
namespace {

namespace fs = std::filesystem;

// The progress bar's range: byte counts do not fit an int.
constexpr int kProgressSteps = 1000;
// Looked up with GetLocaleText as the text of the progress dialog's cancel button.
constexpr unsigned kCancelLabel = 142;
// The piece of a file copied between two steps of the progress dialog.
constexpr size_t kPieceSize = 1 << 20;

// Scales the bytes copied to 0..kProgressSteps, and an empty tree counts as finished. For example,
// 250 MB done of 1000 MB gives step 250.
int ProgressOf(uintmax_t done, uintmax_t total) {
    return total == 0 ? kProgressSteps : int(double(done) / double(total) * kProgressSteps);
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

ContentMoveDialog::ContentMoveDialog(QString label, QWidget* parent)
    : label_(std::move(label)), parent_(parent) {}

// An error from the existence check, the walk, is_directory or file_size fails the whole listing.
// `bytes` is added to, not reset.
bool ContentMoveDialog::ListTree(const fs::path& from, std::vector<Entry>& entries, uintmax_t& bytes) {
    std::error_code error;
    if (!fs::exists(from, error)) {
        // No content yet: nothing to copy.
        return !error;
    }
    fs::recursive_directory_iterator walk(from, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        // Paths are kept relative to `from` so that one entry names both its source and its
        // target.
        Entry listed{entry.path().lexically_relative(from), entry.is_directory(error), 0};
        if (!listed.directory) {
            listed.size = entry.file_size(error);
            bytes += listed.size;
        }
        if (error) {
            return false;
        }
        entries.push_back(std::move(listed));
    }
    return !error;
}

ContentMoveDialog::Result ContentMoveDialog::Copy(const std::string& from, const std::string& to) {
    // The lists from an earlier call are dropped, so a later rollback touches only this copy's
    // work.
    madeFiles_.clear();
    madeDirectories_.clear();
    std::vector<Entry> entries;
    uintmax_t total = 0;
    if (!ListTree(from, entries, total)) {
        return Result::kFailed;
    }
    // When the probe cannot tell the free space, the copy goes ahead. It stops early only on a
    // known shortfall.
    if (const std::optional<uintmax_t> space = probe_(to); space && *space < total) {
        return Result::kFailed;
    }

    const WaitCursor waitCursor;
    QProgressDialog progress(label_, QString::fromStdU16String(GetLocaleText(kCancelLabel)), 0,
                             kProgressSteps, parent_);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog shows only if the copy runs past half a second. Auto-reset is off so that
    // reaching the last step does not reset the dialog.
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    uintmax_t copied = 0;
    // On a window-modal dialog, setValue also processes events, which is how the window keeps
    // answering and a Cancel click is seen between pieces. Returning false tells the copier to
    // stop.
    const CopyProgress onPiece = [&](uintmax_t bytes) {
        copied += bytes;
        progress.setValue(ProgressOf(copied, total));
        return !progress.wasCanceled();
    };
    for (const Entry& entry : entries) {
        const fs::path target = fs::path(to) / entry.relative;
        std::error_code error;
        bool copiedWhole = true;
        if (entry.directory) {
            // create_directory returns false without an error when the directory already exists.
            // That counts as success only if the existing path is a directory. Such a directory is
            // not recorded, so rollback leaves it alone.
            if (fs::create_directory(target, error)) {
                madeDirectories_.push_back(target);
            } else if (error || !fs::is_directory(target, error)) {
                copiedWhole = false;
            }
        } else {
            // An existing target file is not added to madeFiles_, so rollback never removes it. An
            // existing path that is not a regular file fails the entry without calling the copier.
            const bool existed = fs::exists(target, error);
            if (!existed) {
                madeFiles_.push_back(target);
            }
            copiedWhole = (!existed || fs::is_regular_file(target, error)) &&
                          copier_(fs::path(from) / entry.relative, target, onPiece);
        }
        // A copier stopped by Cancel also returns false, so the cancel flag is tested first to
        // report kCancelled rather than kFailed.
        if (progress.wasCanceled() || !copiedWhole) {
            RollBack();
            return progress.wasCanceled() ? Result::kCancelled : Result::kFailed;
        }
    }
    // Sets the last step even when no piece was reported, as with empty files or a tree of
    // directories only.
    progress.setValue(kProgressSteps);
    return Result::kCopied;
}

// Errors are ignored so that one path that cannot be removed does not stop the rest. Each created
// directory goes with remove_all, together with anything still inside it.
void ContentMoveDialog::RollBack() {
    std::error_code error;
    for (auto file = madeFiles_.rbegin(); file != madeFiles_.rend(); ++file) {
        fs::remove(*file, error);
    }
    for (auto directory = madeDirectories_.rbegin(); directory != madeDirectories_.rend(); ++directory) {
        fs::remove_all(*directory, error);
    }
    madeFiles_.clear();
    madeDirectories_.clear();
}

bool ContentMoveDialog::CopyFile(const fs::path& from, const fs::path& to, const CopyProgress& progress) {
    std::ifstream input(from, std::ios::binary);
    std::ofstream output(to, std::ios::binary | std::ios::trunc);
    if (!input || !output) {
        return false;
    }
    std::vector<char> piece(kPieceSize);
    // A short final read sets eof and fail on the input, which ends the loop, but the gcount bytes
    // it did read are still written first.
    while (input) {
        input.read(piece.data(), std::streamsize(piece.size()));
        const std::streamsize read = input.gcount();
        if (read > 0 && (!output.write(piece.data(), read) || !progress(uintmax_t(read)))) {
            return false;
        }
    }
    output.close();
    std::error_code error;
    const uintmax_t wanted = fs::file_size(from, error);
    // Success needs the input read to its end, every write flushed without failure on close, and
    // two sizes read without error that agree. For example, a 3 MB file is copied as three pieces
    // of 1048576 bytes, each reported to `progress`.
    return input.eof() && !output.fail() && !error && fs::file_size(to, error) == wanted && !error;
}

// Gives the bytes available to an unprivileged process on the filesystem that holds `path`. Any
// error, such as a path that does not exist, gives nothing.
std::optional<uintmax_t> ContentMoveDialog::GetAvailableSpace(const fs::path& path) {
    std::error_code error;
    const fs::space_info space = fs::space(path, error);
    if (error) {
        return std::nullopt;
    }
    return space.available;
}

} // namespace quillan
