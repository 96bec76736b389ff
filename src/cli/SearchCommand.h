#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli search QUERY... [--subscribe N...] [--into FOLDER]: asks the feed search service for
// feeds about the words and prints the candidates numbered from 1 (title, feed URL, description on
// one line); with --subscribe, subscribes the candidates of those numbers as new switched-on
// channels in the news folder or FOLDER, leaving out feeds already subscribed there. Fails when
// feed search is not set up in this installation.
int RunSearchCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
