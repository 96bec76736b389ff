/*
 * Implements import. The arguments are checked before anything touches the home. Then the writer
 * lock is taken, the store is opened for change, and the --into folder is resolved. MergeAndSave
 * then merges the OPML file and saves the tree. The InstanceLock local lives until the function
 * returns, so the read, merge and save all run while it is held.
 */
#include "cli/ImportCommand.h"

#include "cli/FolderArgument.h"
#include "cli/WriterLock.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "opml/OpmlImport.h"
#include "platform/InstanceLock.h"
#include "shell/ChannelStoreStartup.h"

#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

// FILE and the --into folder path; an empty folderPath means the root.
struct ImportArguments {
    std::string file;
    std::string folderPath;
};

// FILE [--into FOLDER]; false, with the usage said on err, when they are not that.
bool ReadImportArguments(CliContext& context, std::span<const std::string> arguments, ImportArguments& read) {
    // Only one FILE is allowed. --into may appear anywhere, and a repeat replaces the earlier
    // folder.
    std::optional<std::string> file;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--into") {
            if (index + 1 >= arguments.size()) {
                context.err << "quillan-cli: --into needs a folder\n";
                return false;
            }
            read.folderPath = arguments[++index];
        } else if (argument.starts_with("--") || file) {
            file.reset();
            break;
        } else {
            file = argument;
        }
    }
    if (!file) {
        context.err << "quillan-cli: usage: import FILE [--into FOLDER]\n";
        return false;
    }
    read.file = std::move(*file);
    return true;
}

// Merges the file into the folder and saves the tree; the number of channels added, or nothing
// when the file could not be read or the tree not saved (said on err; the stored tree is then
// unchanged).
std::optional<size_t> MergeAndSave(CliContext& context, RssChannelStore& store, const std::string& file,
                                   RssTreeNode& target) {
    // The channel count before the merge minus the count after gives the number added; 12 before
    // and 15 after reports 3.
    const size_t before = store.GetChannels().size();
    if (!MergeOpml(store, file, target)) {
        context.err << "quillan-cli: unable to import " << file
                    << ": it cannot be read or is not well-formed XML; nothing was changed\n";
        return std::nullopt;
    }
    // The tree is saved only after a successful merge. If saving fails, the merged tree exists
    // only in this local store and ends with it.
    if (!store.SaveToFile(GetChannelStorePath())) {
        context.err << "quillan-cli: cannot save the channel tree to " << GetChannelStorePath()
                    << "; the previous file is unchanged\n";
        return std::nullopt;
    }
    return store.GetChannels().size() - before;
}

} // namespace

// The order matters: usage errors return before the lock is taken, and the folder is resolved only
// in the store opened under the lock.
int RunImportCommand(CliContext& context, std::span<const std::string> arguments) {
    ImportArguments read;
    if (!ReadImportArguments(context, arguments, read)) {
        return kExitUsage;
    }
    // Declared here so that it outlives the whole read, merge and save below.
    InstanceLock lock;
    int status = kExitOk;
    // When the lock cannot be taken, TakeWriterLock sets status to the exit code to return.
    if (!TakeWriterLock(context, lock, status)) {
        return status;
    }
    LoadProgramLocale(Settings(context.home));
    RssChannelStore store;
    if (!OpenChannelStoreForChange(store, context.err)) {
        return kExitFailure;
    }
    // An empty --into argument resolves to the root.
    RssTreeNode* target = FindFolderByPath(store, read.folderPath);
    if (!target) {
        context.err << "quillan-cli: there is no folder '" << read.folderPath << "'\n";
        return kExitUsage;
    }
    const std::optional<size_t> added = MergeAndSave(context, store, read.file, *target);
    if (!added) {
        return kExitFailure;
    }
    // Exactly one takes the singular, as in "Imported 1 new channel from a.opml."; 0 and 2 take
    // the plural. A given folder is appended as the user typed it.
    context.out << "Imported " << *added << (*added == 1 ? " new channel" : " new channels") << " from "
                << read.file;
    if (!read.folderPath.empty()) {
        context.out << " into " << read.folderPath;
    }
    context.out << ".\n";
    return kExitOk;
}

} // namespace quillan::cli
