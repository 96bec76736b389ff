#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// The commands that read stories and change read marks. Each holds the home's writer lock, reads
// the channel's stored feed as the reader does when the channel is opened, changes the channel's
// read marks with the folder totals, and saves the tree when anything changed. INDEX is a story's
// position in its feed, the number headlines prints in brackets.

// quillan-cli show CHANNEL INDEX [--json]: prints the story (title, date, link, author,
// enclosures with their downloaded files, text) and marks it read.
int RunShowCommand(CliContext& context, std::span<const std::string> arguments);

// quillan-cli mark-read CHANNEL INDEX|--all: marks one story, or every story of the channel, read.
int RunMarkReadCommand(CliContext& context, std::span<const std::string> arguments);

// quillan-cli mark-unread CHANNEL INDEX: marks one story unread.
int RunMarkUnreadCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
