#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli export [FILE] [--folder FOLDER]: writes the channel tree, or one folder of it, as OPML
// to FILE (replaced atomically) or to standard output. Reads the home only.
int RunExportCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
