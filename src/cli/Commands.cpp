#include "cli/CliCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/ParseCommand.h"
#include "cli/SettingsCommand.h"
#include "platform/BuildConfig.h"

#include <array>
#include <ostream>

namespace quillan::cli {

namespace {

int RunVersionCommand(CliContext& context, std::span<const std::string> arguments) {
    if (!arguments.empty()) {
        context.err << "quillan-cli: version takes no arguments\n";
        return kExitUsage;
    }
    context.out << build::kVersion << '\n';
    return kExitOk;
}

} // namespace

std::span<const CliCommand> GetCommands() {
    static constexpr std::array commands{
        CliCommand{"export", "[FILE] [--folder FOLDER]", "write the channel tree or one folder as OPML",
                   RunExportCommand},
        CliCommand{"import", "FILE [--into FOLDER]", "add the channels of an OPML file to the tree",
                   RunImportCommand},
        CliCommand{"list", "[--json]", "print the channel tree with its totals", RunListCommand},
        CliCommand{"parse", "FILE [--media DIR] [--json]", "read a feed file into stories and print them",
                   RunParseCommand},
        CliCommand{"settings", "[NAME [VALUE]]", "show every setting, show one, or change one",
                   RunSettingsCommand},
        CliCommand{"version", "", "print the program version", RunVersionCommand},
    };
    return commands;
}

} // namespace quillan::cli
