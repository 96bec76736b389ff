/*
 * Parses the global options before the command name, finds the command in GetCommands, settles the
 * home directory and runs the command with the remaining arguments. Connection errors during the
 * command go to err, one line each. Help and usage errors return kExitOk or kExitUsage before the
 * home is touched.
 */
#include "cli/Cli.h"

#include "cli/CliCommand.h"
#include "cli/ConnectionErrorLine.h"
#include "net/DataConnection.h"
#include "platform/Files.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace quillan::cli {

namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: quillan-cli [--home DIR] COMMAND [ARGS]\n"
           "\n"
           "The command-line front end of the Quillan news reader. It works on the Quillan home:\n"
           "DIR, else $QUILLAN_HOME, else $XDG_DATA_HOME/quillan (~/.local/share/quillan).\n"
           "\n"
           "Commands:\n";
    // The summaries stand in one column after the usages; a usage too long for it has its summary
    // on the next line, in the same column.
    constexpr size_t kLongestUsageInLine = 40;
    std::vector<std::string> usages;
    // The column is set by the longest usage of at most 40 characters. With usages of 10, 20 and
    // 45 characters, width is 20, so every summary starts at column 24, the 45-character usage
    // having its summary on the next line.
    size_t width = 0;
    for (const auto& command : GetCommands()) {
        std::string usage = std::string(command.name);
        if (!command.synopsis.empty()) {
            usage += ' ';
            usage += command.synopsis;
        }
        if (usage.size() <= kLongestUsageInLine) {
            width = std::max(width, usage.size());
        }
        usages.push_back(std::move(usage));
    }
    for (size_t index = 0; index < usages.size(); ++index) {
        const std::string& usage = usages[index];
        out << "  " << usage;
        if (usage.size() > width) {
            out << '\n' << std::string(2 + width, ' ');
        }
        // For an overlong usage, min keeps the subtraction from underflowing and the pad is 2
        // after the 2+width indent.
        out << std::string(width + 2 - std::min(width, usage.size()), ' ') << GetCommands()[index].summary
            << '\n';
    }
    out << "\nExit status: 0 success, 1 failure, 2 usage error, 3 the home is in use by another writer.\n";
}

} // namespace

int RunCli(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    std::string home;
    size_t index = 0;
    // Only leading options are global; anything after the command name, even "--help", belongs to
    // the command.
    while (index < arguments.size() && arguments[index].starts_with("--")) {
        const auto& option = arguments[index];
        if (option == "--help") {
            PrintHelp(out);
            return kExitOk;
        }
        if (option == "--home") {
            // --home given as the last argument, with no directory, is a usage error.
            if (index + 1 >= arguments.size()) {
                err << "quillan-cli: --home needs a directory\n";
                return kExitUsage;
            }
            home = arguments[index + 1];
            index += 2;
            continue;
        }
        err << "quillan-cli: unknown option '" << option << "' (see quillan-cli --help)\n";
        return kExitUsage;
    }
    // With no command, the help goes to err and the status is kExitUsage.
    if (index >= arguments.size()) {
        PrintHelp(err);
        return kExitUsage;
    }
    const auto& name = arguments[index];
    const auto commands = GetCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const CliCommand& command) { return command.name == name; });
    if (found == commands.end()) {
        err << "quillan-cli: unknown command '" << name << "' (see quillan-cli --help)\n";
        return kExitUsage;
    }
    // The override is set only after the command name is known to be valid.
    if (!home.empty()) {
        SetHomeDirectoryOverride(home);
    }
    std::string homeError;
    const auto homeDirectory = GetHomeDirectory(&homeError);
    if (homeDirectory.empty()) {
        err << "quillan-cli: " << homeError << '\n';
        return kExitFailure;
    }
    CliContext context{homeDirectory, out, err};
    // A connection that fails during the command is told on the error stream, one line each.
    ConnectionErrorLine connectionErrors(err);
    const ScopedConnectionErrorReporter reporting(connectionErrors);
    // The command gets only the arguments after its name.
    return found->run(context, arguments.subspan(index + 1));
}

} // namespace quillan::cli
