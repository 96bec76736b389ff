#pragma once

#include "cli/CliCommand.h"

namespace quillan::cli {

// The commands that share a story, found as show finds it (CHANNEL, then INDEX, its position in
// the feed).

// quillan-cli share CHANNEL INDEX --to ADDRESS|--contact NAME [--account N]: e-mails the story to
// the address, or to the contact of that name in the address book (the vCard files of the
// "ContactsPath" setting's folder). The account is N, else the "EmailIndex" setting: 0 the
// built-in outbox, then the accounts of accounts.conf. The message is composed in the account's
// outbox and submitted when the account has a server.
int RunShareCommand(CliContext& context, std::span<const std::string> arguments);

// quillan-cli bookmark CHANNEL INDEX: posts the story's link to the bookmarking service and waits
// for its answer. Exit 1, with one line, when bookmarking is not set up (bookmark.host in
// deployment.conf) or the service did not take the post.
int RunBookmarkCommand(CliContext& context, std::span<const std::string> arguments);

} // namespace quillan::cli
