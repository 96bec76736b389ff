/*
 * Builds and recognises weather channel links and their query text from the deployment settings.
 */
#include "weather/WeatherService.h"

#include "platform/Utf.h"

namespace quillan {

bool IsWeatherUrl(const DeploymentSettings& settings, std::u16string_view url) {
    if (!settings.IsEnabled(DeploymentFeature::kWeather)) {
        return false;
    }
    // The comparison is case-sensitive: the URL must start with the base URL exactly as
    // configured.
    return url.starts_with(ToUtf16(settings.GetWeatherBaseUrl()));
}

std::u16string MakeWeatherQuerySuffix(const DeploymentSettings& settings, bool metric) {
    // Begins with '&', as it follows a link that already holds the "?" query.
    return u"&RequestType=4&ForecastType=1&PartnerId=" + ToUtf16(settings.GetWeatherPartnerId()) +
           u"&UnitType=" + (metric ? u"1" : u"0");
}

bool IsWeatherCode(std::u16string_view code) {
    // For example, a five-digit ZIP code passes, while an empty code or one of 35 characters
    // fails.
    return !code.empty() && code.size() <= kMaxWeatherCodeLength;
}

std::u16string MakeWeatherChannelUrl(const DeploymentSettings& settings, std::u16string_view code, bool zip) {
    if (!settings.IsEnabled(DeploymentFeature::kWeather)) {
        return {};
    }
    return ToUtf16(settings.GetWeatherBaseUrl()) + u"/GetXml.aspx?" + (zip ? u"ZipCode=" : u"PostalCode=") +
           std::u16string(code);
}

} // namespace quillan
