#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli parse FILE [--media DIR] [--json]: reads a feed file into stories as the reader does
// when a channel is opened, and prints them group by group, newest first, as text or as one JSON
// object per line. A file that cannot be read or does not parse is reported with the line and the
// parser's message, after the stories completed before the fault.
int RunParseCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
