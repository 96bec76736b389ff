#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli list [--json]: prints the channel tree as start-up would open it: folders under their
// display names with their channel and unread totals, channels with their title, number, on/off
// state and unread and item counts; with --json the same as one JSON document. It only reads: a
// damaged store file is reported and left in place, and the default tree is shown.
int RunListCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
