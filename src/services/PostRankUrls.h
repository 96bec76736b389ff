#pragma once

#include "config/DeploymentSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {

// The word the PostRank service takes for a level setting: 1 "best", 2 "great", 3 "good", any
// other value "all".
std::u16string_view GetPostRankLevelWord(uint32_t level);

// The address that asks the PostRank service for the identifier of the feed at feedUrl:
// "http://<host>/feed_id?appkey=<key>&format=xml&priority=70&link=<feedUrl>", the feed's URL (and
// the key) in the form encoding, so that the whole URL travels as one query value. Nothing when
// the host is empty (filtering is not set up) or the feed URL is empty.
std::optional<std::u16string> MakePostRankLookupUrl(const DeploymentSettings& settings,
                                                    std::u16string_view feedUrl);

// The address of the PostRank service's filtered version of the feed with that identifier:
// "http://<host>/feed?appkey=<key>&format=rss&feed_id=<id>&level=<word>&num=<maxStories>".
// Empty when the host is empty.
std::u16string MakePostRankFeedUrl(const DeploymentSettings& settings, uint64_t feedId, uint32_t level,
                                   uint32_t maxStories);

} // namespace quillan
