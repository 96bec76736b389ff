#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {

// What the request workers ask of the services around a feed: the PostRank filter and the weather
// channel's address rules. The base knows no service: nothing is filtered and no channel is a
// weather channel.
class RequestServices {
public:
    virtual ~RequestServices() = default;

    // The PostRank identifier of the feed at the URL; nothing when the service knows none. Runs on a
    // request worker, which may ask it to give up early through `stopRequested`.
    virtual std::optional<uint64_t> LookUpPostRankFeedId(std::u16string_view /*feedUrl*/,
                                                         const std::function<bool()>& /*stopRequested*/) {
        return std::nullopt;
    }
    // The address of the filtered feed with that identifier.
    virtual std::u16string GetPostRankFeedUrl(uint64_t /*feedId*/, uint32_t /*level*/,
                                              uint32_t /*maxStories*/) {
        return {};
    }
    // Whether the URL is the weather service's (a plain prefix comparison with its base address).
    virtual bool IsWeatherUrl(std::u16string_view /*url*/) const { return false; }
    // What follows a weather channel's URL in its request; `metric` selects the unit type "1".
    virtual std::u16string GetWeatherQuerySuffix(bool /*metric*/) const { return {}; }
};

} // namespace quillan
