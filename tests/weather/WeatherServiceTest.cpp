#include "weather/WeatherService.h"

#include "platform/Utf.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

// Builds settings with the given host and a fixed partner id.
DeploymentSettings WithWeatherHost(std::string host) {
    DeploymentSettings settings;
    settings.SetWeatherHost(std::move(host));
    settings.SetWeatherPartnerId("partner-id");
    return settings;
}

struct UrlCase {
    const char16_t* url;
    bool weather;
};

TEST(WeatherServiceTest, AWeatherUrlBeginsWithTheServicesBaseUrl) {
    const DeploymentSettings settings = WithWeatherHost("weather.example.com:8080");
    // The prefix test is plain and case-sensitive, so a longer port still matches, while https,
    // upper case, the base found later in the URL and an empty URL do not.
    const UrlCase cases[] = {
        {u"http://weather.example.com:8080/GetXml.aspx?ZipCode=12345", true},
        {u"http://weather.example.com:8080", true},
        {u"http://weather.example.com:80801/GetXml.aspx", true}, // a plain prefix comparison
        {u"http://weather.example.com/GetXml.aspx?ZipCode=12345", false},
        {u"https://weather.example.com:8080/GetXml.aspx", false},
        {u"HTTP://WEATHER.EXAMPLE.COM:8080/GetXml.aspx", false},
        {u"http://news.example.com/?u=http://weather.example.com:8080", false},
        {u"", false},
    };
    for (const UrlCase& testCase : cases) {
        EXPECT_EQ(IsWeatherUrl(settings, testCase.url), testCase.weather) << ToUtf8(testCase.url);
    }
}

// With default settings no host is set, so nothing counts as weather and no channel URL is built.
TEST(WeatherServiceTest, WithoutAHostNothingIsWeather) {
    const DeploymentSettings settings;
    for (const char16_t* url : {u"", u"http://", u"http://weather.example.com/GetXml.aspx?ZipCode=1"}) {
        EXPECT_FALSE(IsWeatherUrl(settings, url));
    }
    EXPECT_EQ(MakeWeatherChannelUrl(settings, u"12345", true), u"");
}

TEST(WeatherServiceTest, TheQuerySuffixCarriesThePartnerIdAndTheUnitType) {
    const DeploymentSettings settings = WithWeatherHost("weather.example.com");
    EXPECT_EQ(MakeWeatherQuerySuffix(settings, false),
              u"&RequestType=4&ForecastType=1&PartnerId=partner-id&UnitType=0");
    EXPECT_EQ(MakeWeatherQuerySuffix(settings, true),
              u"&RequestType=4&ForecastType=1&PartnerId=partner-id&UnitType=1");
    // Default settings still put a built-in partner id into the suffix.
    EXPECT_EQ(MakeWeatherQuerySuffix(DeploymentSettings(), false),
              u"&RequestType=4&ForecastType=1&PartnerId=3f0c9a2e-5d71-4b8e-9c06-e2a4b7d1f853&UnitType=0");
}

struct ChannelUrlCase {
    const char16_t* code;
    bool zip;
    const char16_t* url;
};

TEST(WeatherServiceTest, AChannelUrlNamesTheCodeAsTyped) {
    // Only the host of a value given as a full URL is used; its path is dropped.
    const DeploymentSettings settings = WithWeatherHost("http://weather.example.com/ignored/path");
    // A ZIP code goes into ZipCode and any other code into PostalCode, both inserted exactly as
    // typed, space included.
    const ChannelUrlCase cases[] = {
        {u"12345", true, u"http://weather.example.com/GetXml.aspx?ZipCode=12345"},
        {u"K1A 0B1", false, u"http://weather.example.com/GetXml.aspx?PostalCode=K1A 0B1"},
        {u"10115", false, u"http://weather.example.com/GetXml.aspx?PostalCode=10115"},
    };
    for (const ChannelUrlCase& testCase : cases) {
        const std::u16string url = MakeWeatherChannelUrl(settings, testCase.code, testCase.zip);
        EXPECT_EQ(url, testCase.url);
        // Every generated channel URL passes the weather-URL test.
        EXPECT_TRUE(IsWeatherUrl(settings, url));
    }
}

TEST(WeatherServiceTest, ACodeHasOneToThirtyFourCharacters) {
    EXPECT_FALSE(IsWeatherCode(u""));
    EXPECT_TRUE(IsWeatherCode(u"1"));
    EXPECT_TRUE(IsWeatherCode(std::u16string(34, u'9')));
    EXPECT_FALSE(IsWeatherCode(std::u16string(35, u'9')));
}

} // namespace
} // namespace quillan::test
