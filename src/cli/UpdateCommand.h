#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli update [--check]: asks the maker's web site which version is offered and says whether
// it is newer than the running one; without --check it also downloads a differing version's package
// into the home and prints the command that installs it.
int RunUpdateCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
