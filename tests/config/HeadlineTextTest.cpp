/*
 * Checks how GetStoryTitle names stories: a weather object with no name is titled by its day
 * number, a set name wins over the day, and a news object with no title gets an empty title.
 */
#include "config/HeadlineText.h"

#include "model/RssNewsObject.h"
#include "model/WeatherObject.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(HeadlineTextTest, AForecastWithoutATitleIsNamedByItsDay) {
    const struct {
        uint32_t dayNumber;
        std::u16string title;
    } cases[] = {{1, u"Sunday"}, {4, u"Wednesday"}, {7, u"Saturday"}, {0, u"Today"}, {8, u"Today"}};
    for (const auto& item : cases) {
        WeatherObject forecast;
        forecast.SetDayNumber(item.dayNumber);
        EXPECT_EQ(GetStoryTitle(forecast), item.title) << item.dayNumber;
    }
    WeatherObject named;
    named.SetName(u"Springfield");
    named.SetDayNumber(3);
    EXPECT_EQ(GetStoryTitle(named), u"Springfield");
    RssNewsObject untitled;
    EXPECT_EQ(GetStoryTitle(untitled), u"");
}

} // namespace
} // namespace quillan
