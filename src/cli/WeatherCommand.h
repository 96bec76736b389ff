#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli weather add CODE [--zip] [--into FOLDER]: adds a switched-on weather channel for a US
// ZIP code (--zip) or a postal code, named by the code, in the weather folder or FOLDER. Fails when
// the installation names no weather service or the folder has that location already.
int RunWeatherCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
