#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {
class RssChannelObject;
class RssChannelStore;
} // namespace quillan

namespace quillan::cli {

// The channel a CHANNEL argument names, tried in this order:
// - its number, the one `list` prints after '#' (the number of its content directory; a channel
//   without one, shown as "#-", has no number yet);
// - its feed URL, exactly as stored;
// - its title, exactly, else without regard to letter case.
// The first of these that names any channel decides: when it names exactly one, that channel is
// the answer; when it names several, or nothing names any, the answer is null and one line on
// `err` says why (for several, with their numbers).
RssChannelObject* FindChannelByArgument(RssChannelStore& store, std::string_view argument, std::ostream& err);

// A decimal number argument (a story's INDEX, an account number); nothing when the text is not one.
std::optional<uint32_t> ReadNumberArgument(std::string_view text);

// How a command names a channel in what it prints: its title (its URL when it has none) and its
// number as `list` shows it, e.g. "Slashdot (#1)" or "http://example.org/rss (#-)".
std::string DescribeChannel(const RssChannelObject& channel);

} // namespace quillan::cli
