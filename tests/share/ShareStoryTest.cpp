/*
 * Tests ComposeSharedStory, which turns a news item or a weather forecast plus its channel into a
 * subject and a UTF-16 body ending with the localized footer. SetUp loads the locale texts and
 * sets the weather and maker hosts, and the maker host shows up at the end of the footer. TearDown
 * restores the default settings so later suites are not affected. A forecast in the weather
 * channel is written as a one-line forecast, while a forecast in any other channel is treated like
 * an ordinary story.
 */
#include "share/ShareStory.h"

#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "model/RssChannelObject.h"
#include "model/WeatherObject.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Lines here end with LF alone; the CR LF seen in ShareByEmailTest comes later, when the message
// is sent.
constexpr std::u16string_view kFooter =
    u"\n---\nSent by Quillan! for Windows Mobile\nGet your own free copy of "
    u"Quillan! at maker.example";

class ShareStoryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLocale(test::TestDataPath("../../data/Locale.xml")));
        DeploymentSettings settings;
        settings.SetWeatherHost("weather.example");
        settings.SetMakerHost("maker.example");
        DeploymentSettings::SetCurrent(settings);
    }
    void TearDown() override { DeploymentSettings::SetCurrent(DeploymentSettings()); }

    // The channel name "02101" becomes the subject prefix, as in "02101 Weather".
    RssChannelObject weatherChannel_{u"02101", u"http://weather.example/GetXml.aspx?ZipCode=02101"};
};

TEST_F(ShareStoryTest, AStorySendsItsTitleAndLink) {
    const RssChannelObject channel(u"News", u"http://example.org/rss");
    const SharedStoryText text =
        ComposeSharedStory(RssNewsObject(u"Title", u"http://example.org/1"), channel);
    EXPECT_EQ(text.subject, u"Title");
    EXPECT_EQ(text.body, u"http://example.org/1" + std::u16string(kFooter));
}

TEST_F(ShareStoryTest, AStoryWithoutLinkSendsOnlyTheFooter) {
    const RssChannelObject channel(u"News", u"http://example.org/rss");
    const SharedStoryText text = ComposeSharedStory(RssNewsObject(u"Title"), channel);
    // With no link the body is just the footer, beginning with its own newline.
    EXPECT_EQ(text.body, kFooter);
}

struct ForecastCase {
    uint32_t dayNumber;
    // Any nonzero value selects Fahrenheit.
    uint32_t fahrenheit;
    const char16_t* body;
};

// Names each row in gtest's output by its day and unit.
void PrintTo(const ForecastCase& row, std::ostream* out) {
    *out << "day " << row.dayNumber << (row.fahrenheit ? " in Fahrenheit" : " in Celsius");
}

class ShareForecastTest : public ShareStoryTest, public testing::WithParamInterface<ForecastCase> {};

TEST_P(ShareForecastTest, AForecastSendsTheDayTemperaturesAndPrediction) {
    WeatherObject forecast;
    forecast.SetDayNumber(GetParam().dayNumber);
    forecast.SetFahrenheit(GetParam().fahrenheit);
    // Temperatures 0 and 1 are printed as "75/58", and only prediction 0 ("Sunny") is used.
    forecast.SetTemperature(0, u"75");
    forecast.SetTemperature(1, u"58");
    forecast.SetShortPrediction(0, u"Sunny");
    forecast.SetShortPrediction(1, u"Clear");
    const SharedStoryText text = ComposeSharedStory(forecast, weatherChannel_);
    EXPECT_EQ(text.subject, u"02101 Weather");
    EXPECT_EQ(text.body, GetParam().body + std::u16string(kFooter));
}

// Days 1 to 7 map to Sunday through Saturday. Day 0 and the out-of-range day 8 both fall back to
// "Today".
INSTANTIATE_TEST_SUITE_P(Days, ShareForecastTest,
                         testing::Values(ForecastCase{1, 1, u"Sunday - 75/58(\u00B0F) - Sunny"},
                                         ForecastCase{7, 0, u"Saturday - 75/58(\u00B0C) - Sunny"},
                                         ForecastCase{0, 1, u"Today - 75/58(\u00B0F) - Sunny"},
                                         ForecastCase{8, 1, u"Today - 75/58(\u00B0F) - Sunny"}));

TEST_F(ShareStoryTest, AForecastOutsideTheWeatherChannelIsAnOrdinaryStory) {
    WeatherObject forecast;
    forecast.SetName(u"Entry");
    const RssChannelObject channel(u"News", u"http://example.org/rss");
    // Outside the weather channel the subject is the entry's own name, not "<channel> Weather".
    EXPECT_EQ(ComposeSharedStory(forecast, channel).subject, u"Entry");
}

} // namespace
} // namespace quillan
