#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli import FILE [--into FOLDER]: merges the channels of an OPML file into the channel tree,
// below the root or the named folder, and saves the tree. Holds the home's writer lock meanwhile.
int RunImportCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
