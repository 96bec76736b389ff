/*
 * Holds the static table that maps each quillan-cli command name to its synopsis, help line and
 * handler, and the version handler, which is simple enough to live here. The table is a
 * function-local constexpr array, so it is built at compile time and the span returned from
 * GetCommands stays valid for the whole program. The entries are sorted by name, and that order is
 * the order --help shows.
 */
#include "cli/CliCommand.h"
#include "cli/ExportCommand.h"
#include "cli/HeadlinesCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/ParseCommand.h"
#include "cli/ReadMarkCommands.h"
#include "cli/RefreshCommand.h"
#include "cli/SearchCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/ShareCommands.h"
#include "cli/SubscriptionCommands.h"
#include "cli/UpdateCommand.h"
#include "cli/WeatherCommand.h"
#include "platform/BuildConfig.h"

#include <array>
#include <ostream>

namespace quillan::cli {

namespace {

// Prints the build's version string. Any argument at all is a usage error (exit 2) rather than
// being ignored, so "version --json" fails instead of printing plain text.
int RunVersionCommand(CliContext& context, std::span<const std::string> arguments) {
    if (!arguments.empty()) {
        context.err << "quillan-cli: version takes no arguments\n";
        return kExitUsage;
    }
    context.out << build::kVersion << '\n';
    return kExitOk;
}

} // namespace

// Each call returns a non-owning view of the same static array; callers must not expect a copy
// they can change.
std::span<const CliCommand> GetCommands() {
    // std::array deduces the element type and the count (19 entries) from the initializers, and
    // static storage means the span below never dangles. A new command needs its line here, in its
    // alphabetical place, with a handler of the CommandFunction shape.
    static constexpr std::array commands{
        CliCommand{"add", "URL [--title TEXT] [--into FOLDER]", "subscribe to a feed as a new channel",
                   RunAddCommand},
        CliCommand{"bookmark", "CHANNEL INDEX", "post a story's link to the bookmarking service",
                   RunBookmarkCommand},
        CliCommand{"export", "[FILE] [--folder FOLDER]", "write the channel tree or one folder as OPML",
                   RunExportCommand},
        CliCommand{"headlines", "CHANNEL [--search PATTERN] [--order date|rank] [--descending] [--json]",
                   "print a channel's stored stories as the headline list shows them", RunHeadlinesCommand},
        CliCommand{"import", "FILE [--into FOLDER]", "add the channels of an OPML file to the tree",
                   RunImportCommand},
        CliCommand{"list", "[--json]", "print the channel tree with its totals", RunListCommand},
        CliCommand{"mark-read", "CHANNEL INDEX|--all", "mark a story, or every story of a channel, read",
                   RunMarkReadCommand},
        CliCommand{"mark-unread", "CHANNEL INDEX", "mark a story unread", RunMarkUnreadCommand},
        CliCommand{"parse", "FILE [--media DIR] [--json]", "read a feed file into stories and print them",
                   RunParseCommand},
        CliCommand{"refresh", "[CHANNEL...]",
                   "fetch every switched-on channel, or those named, and save what arrived",
                   RunRefreshCommand},
        CliCommand{"remove", "CHANNEL", "delete a channel and its stored content", RunRemoveCommand},
        CliCommand{"search", "QUERY... [--subscribe N...] [--into FOLDER]",
                   "find feeds by keyword with the feed search service, and subscribe to those chosen",
                   RunSearchCommand},
        CliCommand{"settings", "[NAME [VALUE]]", "show every setting, show one, or change one",
                   RunSettingsCommand},
        CliCommand{"share", "CHANNEL INDEX --to ADDRESS|--contact NAME [--account N]",
                   "e-mail a story to an address or a contact of the address book", RunShareCommand},
        CliCommand{"show", "CHANNEL INDEX [--json]", "print a story and mark it read", RunShowCommand},
        CliCommand{"toggle", "CHANNEL", "switch a channel off, or on again", RunToggleCommand},
        CliCommand{"update", "[--check]",
                   "ask the maker which version is offered; without --check also download its package",
                   RunUpdateCommand},
        CliCommand{"version", "", "print the program version", RunVersionCommand},
        CliCommand{"weather", "add CODE [--zip] [--into FOLDER]",
                   "add a weather channel for a postal code, or a US ZIP code with --zip", RunWeatherCommand},
    };
    // Converts the array to std::span<const CliCommand> over the static storage.
    return commands;
}

} // namespace quillan::cli
