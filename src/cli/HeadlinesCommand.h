#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// quillan-cli headlines CHANNEL [--search PATTERN] [--order date|rank] [--descending] [--json]:
// reads the channel's stored feed as the reader does when the channel is opened and prints the
// rows of its headline list: each age group with its unread count, then its stories with their
// index, read mark, time or date, and title. It only reads: the home is never written.
int RunHeadlinesCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
