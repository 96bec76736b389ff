#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli add URL [--title TEXT] [--into FOLDER]: subscribes to an http or https feed as a new
// switched-on channel in the news folder or FOLDER; a URL already subscribed in that folder is
// refused.
int RunAddCommand(CliContext& context, std::span<const std::string> arguments);

// quillan-cli remove CHANNEL: deletes the channel from the tree and its content directory from the
// disk.
int RunRemoveCommand(CliContext& context, std::span<const std::string> arguments);

// quillan-cli toggle CHANNEL: switches the channel off, or on again, with the folder totals.
int RunToggleCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
