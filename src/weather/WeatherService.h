#pragma once

#include "config/DeploymentSettings.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillan {

// The weather channel's address rules: a weather channel's link is the weather service's base URL
// ("http://" and the host of deployment.conf) followed by the forecast query for one ZIP or postal
// code. With no weather host the feature is off: no URL is a weather URL and no channel is made.

// The longest location code a weather channel takes.
inline constexpr size_t kMaxWeatherCodeLength = 34;

// Whether the URL is the weather service's: a plain prefix comparison with the base URL. False for
// every URL when the service is not set up.
bool IsWeatherUrl(const DeploymentSettings& settings, std::u16string_view url);

// What the request of a weather channel appends to its link: the request and forecast types, the
// partner id and the unit type, "1" (metric) or "0".
std::u16string MakeWeatherQuerySuffix(const DeploymentSettings& settings, bool metric);

// Whether a location code can name a weather channel: 1 to kMaxWeatherCodeLength characters.
bool IsWeatherCode(std::u16string_view code);

// The link of the weather channel for the code as typed: a US ZIP code ("ZipCode=") when `zip` is
// set, else a postal code ("PostalCode="). Empty when the service is not set up.
std::u16string MakeWeatherChannelUrl(const DeploymentSettings& settings, std::u16string_view code, bool zip);

} // namespace quillan
