#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace quillan::cli {

// Runs quillan-cli with its arguments (without the program name): [--home DIR] COMMAND [ARGS].
// Returns the process exit status.
int RunCli(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

} // namespace quillan::cli
