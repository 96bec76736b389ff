/*
 * Opens the home's channel tree for a changing command: Open takes the writer lock, loads the
 * locale and opens the store, and must succeed before GetStore, FindTargetFolder or Save are used.
 */
#include "cli/ChannelTreeEdit.h"

#include "cli/FolderArgument.h"
#include "cli/WriterLock.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "platform/Utf.h"
#include "shell/ChannelStoreStartup.h"

#include <ostream>

namespace quillan::cli {

bool ChannelTreeEdit::Open(int& status) {
    // The lock comes first so the tree is read only after this process holds exclusive writing.
    if (!TakeWriterLock(context_, lock_, status)) {
        return false;
    }
    // The locale is loaded before any folder lookup, because reserved folders are shown by their
    // display names.
    LoadProgramLocale(Settings(context_.home));
    if (!OpenChannelStoreForChange(store_, context_.err)) {
        status = kExitFailure;
        return false;
    }
    return true;
}

bool ChannelTreeEdit::Save() {
    if (store_.SaveToFile(GetChannelStorePath())) {
        return true;
    }
    context_.err << "quillan-cli: cannot save the channel tree to " << GetChannelStorePath()
                 << "; the previous file is unchanged\n";
    return false;
}

RssTreeNode* ChannelTreeEdit::FindTargetFolder(const std::optional<std::string>& folderPath,
                                               std::u16string_view reservedFolder) {
    RssTreeNode* folder =
        folderPath ? FindFolderByPath(store_, *folderPath) : store_.FindReservedFolder(reservedFolder);
    if (!folder) {
        context_.err << "quillan-cli: there is no folder '"
                     << folderPath.value_or(ToUtf8(GetFolderDisplayName(reservedFolder))) << "'\n";
    }
    return folder;
}

} // namespace quillan::cli
