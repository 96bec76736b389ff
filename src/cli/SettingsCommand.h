#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli settings [NAME [VALUE]]: lists every setting, shows one, or writes one.
int RunSettingsCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
