#pragma once

#include "config/DeploymentSettings.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace quillan {

// How long a lookup may take before it is abandoned.
inline constexpr std::chrono::milliseconds kPostRankLookupTimeLimit = std::chrono::seconds(120);

// Asks the PostRank service for the identifier of the feed at feedUrl, on the caller's thread: the
// lookup request runs on a thread of its own while this waits for it in steps of at most 250 ms,
// asking stopRequested after each step. The request is cancelled when a stop is requested or the
// time limit passes. The identifier when the exchange succeeded and the answer named one (an
// answer with "error" and no later "feed_id" names none); nothing otherwise, and at once, without
// a request, when PostRank is not set up (empty host) or the feed URL is empty. An identifier of 0
// counts as none, 0 being the channel's "not known yet".
std::optional<uint64_t> LookUpPostRankFeedId(const DeploymentSettings& settings, std::u16string_view feedUrl,
                                             const std::function<bool()>& stopRequested,
                                             std::chrono::milliseconds timeLimit = kPostRankLookupTimeLimit);

} // namespace quillan
