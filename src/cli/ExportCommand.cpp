/*
 * Implements export: it parses the arguments, opens the channel store for reading, resolves the
 * target folder, and then either formats OPML into a string for standard output or hands the file
 * path to ExportOpml.
 */
#include "cli/ExportCommand.h"

#include "cli/FolderArgument.h"
#include "config/Locale.h"
#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "opml/OpmlExport.h"
#include "shell/ChannelStoreStartup.h"

#include <optional>
#include <ostream>

namespace quillan::cli {

int RunExportCommand(CliContext& context, std::span<const std::string> arguments) {
    std::optional<std::string> file;
    std::string folderPath;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--folder") {
            if (index + 1 >= arguments.size()) {
                context.err << "quillan-cli: --folder needs a folder\n";
                return kExitUsage;
            }
            folderPath = arguments[++index];
        } else if (argument.starts_with("--") || file) {
            context.err << "quillan-cli: usage: export [FILE] [--folder FOLDER]\n";
            return kExitUsage;
        } else {
            file = argument;
        }
    }

    // Loaded from the home's settings before the store is read and before GetFolderDisplayName is
    // passed to the OPML writers below.
    LoadProgramLocale(Settings(context.home));
    RssChannelStore store;
    if (!OpenChannelStoreForReading(store, context.err)) {
        return kExitFailure;
    }
    // An empty folderPath (no --folder) splits into no elements and resolves to the root, so the
    // whole tree is exported.
    const RssTreeNode* folder = FindFolderByPath(store, folderPath);
    if (!folder) {
        context.err << "quillan-cli: there is no folder '" << folderPath << "'\n";
        return kExitUsage;
    }
    if (!file) {
        std::string document;
        FormatOpml(*folder, GetFolderDisplayName, document);
        context.out << document;
        return kExitOk;
    }
    std::string error;
    // On failure ExportOpml fills error, and the message names the target file.
    if (!ExportOpml(*folder, *file, GetFolderDisplayName, &error)) {
        context.err << "quillan-cli: cannot write " << *file << ": " << error << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quillan::cli
