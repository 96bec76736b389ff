#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// refresh [CHANNEL...]: fetches every switched-on channel, or those named, through the request
// system as "Refresh All" does, and saves the tree. Exit status 0 when every channel was fetched,
// 1 when some failed (each is named on the error stream).
int RunRefreshCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
