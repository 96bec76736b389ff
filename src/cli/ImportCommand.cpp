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

int RunImportCommand(CliContext& context, std::span<const std::string> arguments) {
    std::optional<std::string> file;
    std::string folderPath;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--into") {
            if (index + 1 >= arguments.size()) {
                context.err << "quillan-cli: --into needs a folder\n";
                return kExitUsage;
            }
            folderPath = arguments[++index];
        } else if (argument.starts_with("--") || file) {
            context.err << "quillan-cli: usage: import FILE [--into FOLDER]\n";
            return kExitUsage;
        } else {
            file = argument;
        }
    }
    if (!file) {
        context.err << "quillan-cli: usage: import FILE [--into FOLDER]\n";
        return kExitUsage;
    }

    InstanceLock lock;
    int status = kExitOk;
    if (!TakeWriterLock(context, lock, status)) {
        return status;
    }
    const Settings settings(context.home);
    LoadProgramLocale(settings);
    RssChannelStore store;
    if (!OpenChannelStoreForChange(store, context.err)) {
        return kExitFailure;
    }
    RssTreeNode* target = FindFolderByPath(store, folderPath);
    if (!target) {
        context.err << "quillan-cli: there is no folder '" << folderPath << "'\n";
        return kExitUsage;
    }
    const size_t before = store.GetChannels().size();
    if (!MergeOpml(store, *file, *target)) {
        context.err << "quillan-cli: unable to import " << *file
                    << ": it cannot be read or is not well-formed XML; nothing was changed\n";
        return kExitFailure;
    }
    if (!store.SaveToFile(GetChannelStorePath())) {
        context.err << "quillan-cli: cannot save the channel tree to " << GetChannelStorePath()
                    << "; the previous file is unchanged\n";
        return kExitFailure;
    }
    const size_t added = store.GetChannels().size() - before;
    context.out << "Imported " << added << (added == 1 ? " new channel" : " new channels") << " from "
                << *file;
    if (!folderPath.empty()) {
        context.out << " into " << folderPath;
    }
    context.out << ".\n";
    return kExitOk;
}

} // namespace quillan::cli
