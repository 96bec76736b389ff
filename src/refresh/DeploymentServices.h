#pragma once

#include "config/DeploymentSettings.h"
#include "refresh/RequestServices.h"

namespace quillan {

// The request workers' services as this installation's deployment settings set them up: the
// PostRank service and the weather service at their configured hosts. A feature whose host is
// empty answers as the base does (nothing filtered, no weather channel).
class DeploymentServices : public RequestServices {
public:
    explicit DeploymentServices(DeploymentSettings settings = DeploymentSettings::Current())
        : settings_(std::move(settings)) {}

    // RequestServices:
    std::optional<uint64_t> LookUpPostRankFeedId(std::u16string_view feedUrl,
                                                 const std::function<bool()>& stopRequested) override;
    std::u16string GetPostRankFeedUrl(uint64_t feedId, uint32_t level, uint32_t maxStories) override;
    bool IsWeatherUrl(std::u16string_view url) const override;
    std::u16string GetWeatherQuerySuffix(bool metric) const override;

    const DeploymentSettings& GetSettings() const { return settings_; }

private:
    DeploymentSettings settings_;
};

} // namespace quillan
