#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace quillan::cli {

// Exit statuses of quillan-cli, stable for scripts.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1,       // the command ran and failed (a file could not be read or written, ...)
    kExitUsage = 2,         // unknown command, setting or malformed argument
    kExitBusy = 3,          // another Quillan holds the home for writing
    kExitInterrupted = 130, // stopped by SIGINT or SIGTERM, after saving what was done
};

// What every command gets: the home it works on and where to write.
struct CliContext {
    std::string home;
    std::ostream& out;
    std::ostream& err;
};

using CommandFunction = int (*)(CliContext& context, std::span<const std::string> arguments);

// One entry of the command table: its name, its argument synopsis, one line of help, its body.
struct CliCommand {
    std::string_view name;
    std::string_view synopsis;
    std::string_view summary;
    CommandFunction run;
};

// Every command quillan-cli knows, in the order --help lists them.
std::span<const CliCommand> GetCommands();

} // namespace quillan::cli
