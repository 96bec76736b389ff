/*
 * Implements the request services by passing this installation's deployment settings to the
 * PostRank and weather helper functions, one call each.
 */
#include "refresh/DeploymentServices.h"

#include "services/PostRankLookup.h"
#include "services/PostRankUrls.h"
#include "weather/WeatherService.h"

namespace quillan {

std::optional<uint64_t> DeploymentServices::LookUpPostRankFeedId(std::u16string_view feedUrl,
                                                                 const std::function<bool()>& stopRequested) {
    // The quillan:: qualifier is needed because the unqualified name would find this member
    // function, not the free function of the same name.
    return quillan::LookUpPostRankFeedId(settings_, feedUrl, stopRequested);
}

std::u16string DeploymentServices::GetPostRankFeedUrl(uint64_t feedId, uint32_t level, uint32_t maxStories) {
    return MakePostRankFeedUrl(settings_, feedId, level, maxStories);
}

bool DeploymentServices::IsWeatherUrl(std::u16string_view url) const {
    return quillan::IsWeatherUrl(settings_, url);
}

std::u16string DeploymentServices::GetWeatherQuerySuffix(bool metric) const {
    return MakeWeatherQuerySuffix(settings_, metric);
}

} // namespace quillan
