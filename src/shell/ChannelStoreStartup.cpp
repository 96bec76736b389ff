/*
 * Decides at start-up which channel tree the store holds, and what to report about the store file.
 * Open tries the file first. On failure it tells a missing file from a damaged one, and can rename
 * a damaged file aside. It then falls back to the default skeleton filled from the default list.
 * The command-line wrappers choose whether a damaged file is moved, and turn the recorded state
 * into a message on `err`.
 */
#include "shell/ChannelStoreStartup.h"

#include "config/Paths.h"
#include "model/RssChannelStore.h"
#include "opml/OpmlImport.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace quillan {

ChannelStoreStartup::ChannelStoreStartup(std::string storePath, std::string defaultListPath)
    : storePath_(std::move(storePath)), defaultListPath_(std::move(defaultListPath)) {}

bool ChannelStoreStartup::Open(RssChannelStore& store, DamagedFile damagedFile) {
    // All results are reset so that a second Open on the same object reports only its own outcome.
    loadError_.clear();
    keptAside_ = false;
    keepAsideError_.clear();
    if (store.LoadFromFile(storePath_, &loadError_)) {
        fileState_ = FileState::Loaded;
        // A successful load reports no error text, whatever LoadFromFile left in it.
        loadError_.clear();
        return true;
    }
    // A failed load is told apart by whether the file exists: a missing file is no error and gets
    // no text, while an existing one is Damaged.
    fileState_ = PathExists(storePath_) ? FileState::Damaged : FileState::Missing;
    if (fileState_ == FileState::Missing) {
        loadError_.clear();
    } else if (damagedFile == DamagedFile::KeepAside) {
        // Only a damaged file opened with KeepAside is renamed; with Leave, keptAside_ stays
        // false.
        keptAside_ = KeepDamagedFileAside();
    }
    // When the skeleton cannot be built, false is returned, the default list is not imported, and
    // fileState_ keeps its value.
    if (!store.ResetToDefault()) {
        return false;
    }
    ImportDefaultList(store);
    return true;
}

bool ChannelStoreStartup::KeepDamagedFileAside() {
    if (std::rename(storePath_.c_str(), GetDamagedPath().c_str()) != 0) {
        // The errno text is kept so the caller can say why the rename failed.
        keepAsideError_ = std::strerror(errno);
        return false;
    }
    return true;
}

void ChannelStoreStartup::ImportDefaultList(RssChannelStore& store) {
    // A missing or broken default list leaves the skeleton empty, which is still a usable tree.
    ImportOpml(store, defaultListPath_);
}

namespace {

enum class Purpose { Reading, Change };

// Reading leaves a damaged file in place; Change renames it first. Returns false when the skeleton
// fails, or when a Change cannot move the damaged file aside.
bool OpenHomeChannelStore(RssChannelStore& store, std::ostream& err, Purpose purpose) {
    ChannelStoreStartup startup(GetChannelStorePath(), GetDefaultListPath());
    const auto damagedFile = purpose == Purpose::Reading ? ChannelStoreStartup::DamagedFile::Leave
                                                         : ChannelStoreStartup::DamagedFile::KeepAside;
    if (!startup.Open(store, damagedFile)) {
        err << "quillan-cli: cannot build the default channel tree\n";
        return false;
    }
    // A loaded or missing file needs no message.
    if (startup.GetFileState() != ChannelStoreStartup::FileState::Damaged) {
        return true;
    }
    err << "quillan-cli: " << startup.GetStorePath() << " is damaged (" << startup.GetLoadError() << "); ";
    if (purpose == Purpose::Reading) {
        err << "showing the default channel list instead. The file is left as it is until a command that "
               "changes the channel list, or the next start of Quillan, keeps it as "
            << startup.GetDamagedPath() << ".\n";
        return true;
    }
    // Failing here stops the command before its save could overwrite the damaged file.
    if (!startup.WasKeptAside()) {
        err << "it cannot be kept as " << startup.GetDamagedPath() << " (" << startup.GetKeepAsideError()
            << "), so nothing was changed.\n";
        return false;
    }
    err << "it was kept as " << startup.GetDamagedPath()
        << " and the default channel list was loaded instead.\n";
    return true;
}

} // namespace

bool OpenChannelStoreForReading(RssChannelStore& store, std::ostream& err) {
    return OpenHomeChannelStore(store, err, Purpose::Reading);
}

bool OpenChannelStoreForChange(RssChannelStore& store, std::ostream& err) {
    return OpenHomeChannelStore(store, err, Purpose::Change);
}

} // namespace quillan
