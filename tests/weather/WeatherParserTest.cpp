/*
 * Tests WeatherParser, which reads a weather service's XML forecast answer into WeatherObject
 * items of a HeadlineTree and dates each forecast from a base timestamp. The fixture builds a
 * fresh parser over the shared tree for each Parse call and feeds the document in chunks, marking
 * the last chunk final. It then reads the items back for checking. The expected items come latest
 * date first, and a day forecast and its night forecast merge into one item with two halves, 0 and
 * 1. The zone is pinned to UTC so that weekdays counted from the base date do not depend on the
 * machine.
 */
#include "weather/WeatherParser.h"

#include "support/ScopedTimeZone.h"
#include "weather/FakeWeatherService.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace quillan::test {
namespace {

// Thursday 13 June 2024, 12:00 UTC.
constexpr Timestamp kThursday(1718280000);
// Seconds in one day; expected dates are the base plus whole days, so kThursday + 2 * kDay is
// Saturday at the same time of day.
constexpr uint32_t kDay = 86400;

// One forecast element holding the given inner XML.
std::string Forecast(const std::string& inner) {
    // The parser opens one forecast per aws:forecast element, so each call to this helper yields
    // one forecast.
    return "<aws:forecast>" + inner + "</aws:forecast>";
}
// Wraps forecasts in the prefixed weather and forecasts elements with the aws prefix declared,
// which is the shape the parser reads forecasts from.
std::string Answer(const std::string& forecasts) {
    return "<?xml version=\"1.0\"?><aws:weather xmlns:aws=\"http://www.aws.com/aws\"><aws:forecasts>" +
           forecasts + "</aws:forecasts></aws:weather>";
}

// Each Parse call replaces parser_, and a new parser over the same tree empties it, so every check
// sees only the last document parsed.
class WeatherParserTest : public ::testing::Test {
protected:
    // Parses the whole document in chunks of the given size; false when it does not parse.
    bool Parse(std::string_view document, size_t chunkSize = 4096, Timestamp base = kThursday) {
        // The parser writes into headlines_ and dates every forecast from base.
        parser_ = std::make_unique<WeatherParser>(headlines_, base);
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function that
        // returns bool.
        EXPECT_TRUE(parser_->Create());
        size_t offset = 0;
        // A do-while makes even an empty document send one final call, with a count of 0; a
        // 10-byte document in chunks of 7 sends (7, not final) and then (3, final).
        do {
            const size_t count = std::min(chunkSize, document.size() - offset);
            if (!parser_->Parse(document.data() + offset, count, offset + count == document.size())) {
                // Parsing stops at the first failing chunk; items placed before it stay in the
                // tree.
                return false;
            }
            offset += count;
        } while (offset < document.size());
        return true;
    }
    // The items of the first group, in the tree's order.
    std::vector<const WeatherObject*> Items() const {
        std::vector<const WeatherObject*> items;
        // Walks every group in turn, so items of a later group follow those of an earlier one.
        for (size_t group = 0; group < headlines_.GetGroupCount(); ++group) {
            for (size_t index = 0; index < headlines_.GetGroup(group).GetItemCount(); ++index) {
                items.push_back(
                    static_cast<const WeatherObject*>(&headlines_.GetGroup(group).GetItem(index)));
            }
        }
        return items;
    }
    // The one item parsed; fails the test when there is not exactly one.
    const WeatherObject& OnlyItem() const {
        // Returned when the count is wrong, so the caller can still read fields without touching a
        // missing item; every getter then gives its default.
        static const WeatherObject kNone;
        const std::vector<const WeatherObject*> items = Items();
        EXPECT_EQ(items.size(), 1u);
        return items.size() == 1 ? *items[0] : kNone;
    }

    // Declared first, so UTC is in force before the tree is built and stays in force until after
    // it is gone.
    ScopedTimeZone zone_{"UTC"};
    // Declared before parser_, so the tree outlives the parser that holds it.
    HeadlineTree headlines_;
    std::unique_ptr<WeatherParser> parser_;
};

TEST_F(WeatherParserTest, TheServicesAnswerGivesOneItemPerDateWithBothHalves) {
    // Size 1 splits every tag and entity across calls, 7 splits at uneven offsets, and 4096 takes
    // the whole answer at once; all three must give the same tree.
    for (const size_t chunkSize : {size_t(1), size_t(7), size_t(4096)}) {
        SCOPED_TRACE(chunkSize);
        ASSERT_TRUE(Parse(kWeatherAnswer, chunkSize)) << parser_->GetErrorString();
        // The count is of forecast elements read, five here, not of items: the five merge into
        // three items.
        EXPECT_EQ(parser_->GetCount(), 5u);
        // The parser reports the base it was given as its timestamp.
        EXPECT_EQ(parser_->GetTimestamp(), kThursday);
        ASSERT_EQ(headlines_.GetGroupCount(), 1u);
        EXPECT_EQ(headlines_.GetGroup(0).GetCode(), HeadlineTree::kToday);
        const std::vector<const WeatherObject*> items = Items();
        ASSERT_EQ(items.size(), 3u);

        // Latest first: Saturday, Friday, Thursday.
        const WeatherObject& saturday = *items[0];
        EXPECT_EQ(saturday.GetClassName(), u"WeatherObject");
        // Saturday is the base plus two whole days.
        EXPECT_EQ(saturday.GetDate(), kThursday + TimeSpan(2 * kDay));
        // Day numbers run from 1 for Sunday to 7 for Saturday, so Thursday is 5 and Friday is 6.
        EXPECT_EQ(saturday.GetDayNumber(), 7u);
        // Day parts act as bits: 1 marks a day half and 2 a night half, so 1 means Saturday has no
        // night forecast.
        EXPECT_EQ(saturday.GetDayParts(), 1u);
        EXPECT_EQ(saturday.GetConditionIcon(0), 2u);
        EXPECT_EQ(saturday.GetTemperature(0), u"88");
        // With no night half, the night temperature stays empty.
        EXPECT_EQ(saturday.GetTemperature(1), u"");
        // -1 means no separate night forecast; the item index is the forecast's position in the
        // answer counting from 0, so Saturday, the fifth forecast, is 4.
        EXPECT_EQ(saturday.GetNightIndex(), -1);
        EXPECT_EQ(saturday.GetItemIndex(), 4);

        const WeatherObject& friday = *items[1];
        EXPECT_EQ(friday.GetDate(), kThursday + TimeSpan(kDay));
        EXPECT_EQ(friday.GetDayNumber(), 6u);
        EXPECT_EQ(friday.GetDayParts(), 3u);
        EXPECT_EQ(friday.GetShortPrediction(0), u"Thunderstorms");
        EXPECT_EQ(friday.GetShortPrediction(1), u"Showers");
        // The number comes from the image element's text rather than from an attribute.
        EXPECT_EQ(friday.GetConditionIcon(0), 23u); // from the image's text
        EXPECT_EQ(friday.GetConditionIcon(1), 93u);
        EXPECT_EQ(friday.GetTemperature(0), u"85");
        EXPECT_EQ(friday.GetTemperature(1), u"66");
        EXPECT_EQ(friday.GetItemIndex(), 2);
        // Friday's day is the third forecast, index 2, and its night the fourth, index 3.
        EXPECT_EQ(friday.GetNightIndex(), 3);

        const WeatherObject& thursday = *items[2];
        EXPECT_EQ(thursday.GetDate(), kThursday);
        EXPECT_EQ(thursday.GetDayNumber(), 5u);
        EXPECT_EQ(thursday.GetDayParts(), 3u);
        EXPECT_EQ(thursday.GetShortPrediction(0), u"Partly Cloudy");
        EXPECT_EQ(thursday.GetShortPrediction(1), u"Clear");
        EXPECT_EQ(thursday.GetPrediction(0), u"Partly cloudy. Highs in the lower 80s.");
        EXPECT_EQ(thursday.GetPrediction(1), u"Clear. Lows in the lower 60s.");
        EXPECT_EQ(thursday.GetDescription(), u"Partly cloudy & warm");
        EXPECT_EQ(thursday.GetConditionIcon(0), 7u);
        EXPECT_EQ(thursday.GetConditionIcon(1), 64u);
        // The day's high and the night's low.
        EXPECT_EQ(thursday.GetTemperature(0), u"81");
        EXPECT_EQ(thursday.GetTemperature(1), u"63");
        EXPECT_EQ(thursday.GetFahrenheit(), 1u);
        EXPECT_EQ(thursday.GetItemIndex(), 0);
        EXPECT_EQ(thursday.GetNightIndex(), 1);
        uint32_t first = 0;
        uint32_t second = 0;
        uint32_t third = 0;
        // The icon is split into three numbers; for this item they must be 3, 1 and 0.
        ASSERT_TRUE(thursday.GetIconParts(0, first, second, third));
        EXPECT_EQ(std::vector<uint32_t>({first, second, third}), std::vector<uint32_t>({3, 1, 0}));
    }
}

// The day of a forecast from its title, read on a Thursday.
struct TitleCase {
    const char* title;
    uint32_t daysAfterBase;
    uint32_t dayNumber;
    uint32_t dayParts;
};

// An alttitle attribute decides the day from its value, matched in any case; the title's text is
// then not read, and an unknown value gives Saturday. Without alttitle the text names the day:
// Night, Evening or Tonight give day parts 2, Morning gives 1, and "Morning and Night" also gives
// 1. The date is the next such weekday on or after the base, so Tuesday is 5 days after Thursday
// and Thursday itself is 0.
TEST_F(WeatherParserTest, TheTitleDatesTheForecastAndTellsDayFromNight) {
    const TitleCase cases[] = {
        {"<aws:title alttitle=\"SAT\">Whatever</aws:title>", 2, 7, 0},
        {"<aws:title alttitle=\"tue\"/>", 5, 3, 0},
        {"<aws:title ALTTITLE=\"Thu\">Saturday Night</aws:title>", 0, 5, 0}, // the text is not read
        {"<aws:title alttitle=\"Wednesday\"/>", 6, 4, 0},
        {"<aws:title alttitle=\"Tonight\"/>", 2, 7, 0}, // any other value is a Saturday
        {"<aws:title>Saturday</aws:title>", 2, 7, 0},
        {"<aws:title>TUESDAY NIGHT</aws:title>", 5, 3, 2},
        {"<aws:title>Friday Evening</aws:title>", 1, 6, 2},
        {"<aws:title>Wednesday Morning</aws:title>", 6, 4, 1},
        {"<aws:title>Sunday Morning and Night</aws:title>", 3, 1, 1},
        {"<aws:title> Tonight </aws:title>", 0, 5, 2},
        {"<aws:title>This Afternoon</aws:title>", 0, 5, 0},
        {"<aws:title>Thursday</aws:title>", 0, 5, 0},
    };
    for (const TitleCase& testCase : cases) {
        SCOPED_TRACE(testCase.title);
        // Each title is parsed as the only forecast of its own answer.
        ASSERT_TRUE(Parse(Answer(Forecast(testCase.title))));
        const WeatherObject& item = OnlyItem();
        EXPECT_EQ(item.GetDate(), kThursday + TimeSpan(testCase.daysAfterBase * kDay));
        EXPECT_EQ(item.GetDayNumber(), testCase.dayNumber);
        EXPECT_EQ(item.GetDayParts(), testCase.dayParts);
    }
}

TEST_F(WeatherParserTest, DatesFollowTheLocalWeekdayOfTheBaseDate) {
    // Thursday 23:30 UTC is already Friday in Berlin: a Saturday is the next day there.
    ScopedTimeZone berlin("Europe/Berlin");
    // The base plus 41400 seconds, 11.5 hours after Thursday noon UTC; at UTC+2 in summer that is
    // Friday 01:30.
    const Timestamp lateThursday(1718321400);
    ASSERT_TRUE(Parse(Answer(Forecast("<aws:title>Saturday</aws:title>")), 4096, lateThursday));
    // The weekday is counted in local time from Friday, so Saturday is one day on, and the date
    // keeps the base's time of day.
    EXPECT_EQ(OnlyItem().GetDate(), lateThursday + TimeSpan(kDay));
}

// What the image, icon and temperature elements give the day half.
struct ConditionCase {
    const char* forecast;
    uint32_t condition;
    uint32_t dayParts;
    uint32_t fahrenheit;
};

TEST_F(WeatherParserTest, ImagesIconsAndUnitsFillTheDayHalf) {
    // 29 characters plus the 11 of "cond007.gif" give the name of 40.
    const std::string longName(29, 'x');
    const std::string fortyCharacters = longName + "cond007.gif";
    // The image's icon attribute is read from its file name, in any case, and it is used ahead of
    // the element's text only when it holds a condition number. dayornight "0" gives day parts 1,
    // while "1" and "night" give 2. A unit of "&deg;C" or unittype "metric" clears Fahrenheit, "F"
    // keeps it, and a later high's unit replaces an earlier one. An attribute the parser does not
    // know leaves Fahrenheit at 1.
    const ConditionCase cases[] = {
        {"<aws:image icon=\"http://img.example.com/COND007.GIF\"/>", 7, 0, 1},
        {"<aws:icon dayornight=\"0\" icon=\"cond064.gif\"/>", 64, 1, 1},
        {"<aws:image dayornight=\"1\">cond023.gif</aws:image>", 23, 2, 1},
        {"<aws:image dayornight=\"night\" icon=\"cond010.gif\">cond023.gif</aws:image>", 10, 2, 1},
        {"<aws:image icon=\"sunny.png\">cond023.gif</aws:image>", 23, 0, 1},
        {"<aws:icon>cond023.gif</aws:icon>", 0, 0, 1}, // the icon element's text is not read
        {"<aws:image icon=\"sunny.png\"/>", 0, 0, 1},
        {"<aws:high units=\"&amp;deg;C\">20</aws:high>", 0, 0, 0},
        {"<aws:hi UNIT=\"F\">20</aws:hi>", 0, 0, 1},
        {"<aws:high unittype=\"metric\">20</aws:high>", 0, 0, 0},
        {"<aws:high units=\"&amp;deg;C\"/><aws:high units=\"f\"/>", 0, 0, 1},
        {"<aws:high scale=\"C\">20</aws:high>", 0, 0, 1},
    };
    for (const ConditionCase& testCase : cases) {
        SCOPED_TRACE(testCase.forecast);
        ASSERT_TRUE(Parse(Answer(Forecast(testCase.forecast))));
        const WeatherObject& item = OnlyItem();
        EXPECT_EQ(item.GetConditionIcon(0), testCase.condition);
        EXPECT_EQ(item.GetDayParts(), testCase.dayParts);
        EXPECT_EQ(item.GetFahrenheit(), testCase.fahrenheit);
    }
    // A name of 40 characters is read by its last 11.
    ASSERT_TRUE(Parse(Answer(Forecast("<aws:image icon=\"" + fortyCharacters + "\"/>"))));
    // The last 11 characters hold "cond007.gif", which gives 7.
    EXPECT_EQ(OnlyItem().GetConditionIcon(0), 7u);
    // "cond7.gif" lacks three digits, so no condition is read and the icon stays 0.
    ASSERT_TRUE(Parse(Answer(Forecast("<aws:image>" + longName + "cond7.gif" + "</aws:image>"))));
    EXPECT_EQ(OnlyItem().GetConditionIcon(0), 0u);
}

TEST_F(WeatherParserTest, TextsAndTemperaturesOfAForecast) {
    // short-title is skipped when short predictions are present. Both short predictions lose their
    // markup and are trimmed, then joined with one space into half 0. The CDATA break turns into a
    // line break, and the twice-escaped "&amp;amp;" ends up as a single "&". The description keeps
    // its markup but is trimmed. A high of 9999 shows as "--", and LO, read in any case, fills
    // half 1.
    ASSERT_TRUE(
        Parse(Answer(Forecast("<aws:short-title>Ignored</aws:short-title>"
                              "<aws:short-prediction1> &lt;i&gt;Mostly&lt;/i&gt; </aws:short-prediction1>"
                              "<aws:short-prediction2>&lt;b&gt;Sunny&lt;/b&gt;</aws:short-prediction2>"
                              "<aws:prediction>Sunny.<![CDATA[<br>]]>Warm &amp;amp; dry.</aws:prediction>"
                              "<aws:description> &lt;p&gt;kept as it is&lt;/p&gt; </aws:description>"
                              "<aws:hi>9999</aws:hi><aws:LO>-3</aws:LO>"))));
    const WeatherObject& item = OnlyItem();
    EXPECT_EQ(item.GetShortPrediction(0), u"Mostly Sunny");
    EXPECT_EQ(item.GetPrediction(0), u"Sunny.\r\nWarm & dry.");
    EXPECT_EQ(item.GetDescription(), u"<p>kept as it is</p>");
    EXPECT_EQ(item.GetTemperature(0), u"--");
    EXPECT_EQ(item.GetTemperature(1), u"-3");
    EXPECT_EQ(item.GetShortPrediction(1), u"");
    // Without a title the date stays at Timestamp().
    EXPECT_EQ(item.GetDate(), Timestamp()); // no title, no date
}

TEST_F(WeatherParserTest, AnswerOfNightsOnlyKeepsEachNightInTheFirstHalf) {
    // Each night forecast, with no day before it, fills half 0 of its own item. Its low still goes
    // to temperature 1, and a low of 9999 shows as "--".
    ASSERT_TRUE(
        Parse(Answer(Forecast("<aws:title>Tonight</aws:title><aws:short-title>Clear</aws:short-title>"
                              "<aws:image dayornight=\"1\" icon=\"cond064.gif\"/><aws:low>55</aws:low>") +
                     Forecast("<aws:title>Friday Night</aws:title><aws:short-title>Rain</aws:short-title>"
                              "<aws:low>9999</aws:low>"))));
    EXPECT_EQ(parser_->GetCount(), 2u);
    const std::vector<const WeatherObject*> items = Items();
    ASSERT_EQ(items.size(), 2u);
    // Items come latest first, so Friday precedes tonight.
    const WeatherObject& friday = *items[0];
    const WeatherObject& tonight = *items[1];
    EXPECT_EQ(tonight.GetDate(), kThursday);
    EXPECT_EQ(tonight.GetDayParts(), 2u);
    EXPECT_EQ(tonight.GetShortPrediction(0), u"Clear");
    EXPECT_EQ(tonight.GetConditionIcon(0), 64u);
    EXPECT_EQ(tonight.GetTemperature(1), u"55");
    // No second forecast joined tonight, so there is no night index.
    EXPECT_EQ(tonight.GetNightIndex(), -1);
    EXPECT_EQ(friday.GetDate(), kThursday + TimeSpan(kDay));
    EXPECT_EQ(friday.GetDayParts(), 2u);
    EXPECT_EQ(friday.GetShortPrediction(0), u"Rain");
    EXPECT_EQ(friday.GetTemperature(1), u"--");
    EXPECT_EQ(friday.GetItemIndex(), 1);
}

TEST_F(WeatherParserTest, ADayAfterItsNightFillsTheFirstHalfAndUndatedForecastsMergeIntoTheFirst) {
    // A Thursday day forecast that comes after Thursday's night merges into the night's item, and
    // its texts take half 0, replacing "Clear".
    ASSERT_TRUE(
        Parse(Answer(Forecast("<aws:title>Tonight</aws:title><aws:short-title>Clear</aws:short-title>") +
                     Forecast("<aws:title>Thursday</aws:title><aws:short-title>Sunny</aws:short-title>"
                              "<aws:image dayornight=\"0\"/><aws:high>80</aws:high>"))));
    const WeatherObject& merged = OnlyItem();
    EXPECT_EQ(merged.GetDayParts(), 3u);
    EXPECT_EQ(merged.GetShortPrediction(0), u"Sunny");
    EXPECT_EQ(merged.GetTemperature(0), u"80");
    EXPECT_EQ(merged.GetNightIndex(), -1);

    // Forecasts with no title all merge into the first item, and each one overwrites the half it
    // fills. "Second" replaces "First" in half 0, and "Third" goes to half 1 because of dayornight
    // 1.
    ASSERT_TRUE(
        Parse(Answer(Forecast("<aws:short-title>First</aws:short-title>") +
                     Forecast("<aws:short-title>Second</aws:short-title>") +
                     Forecast("<aws:short-title>Third</aws:short-title><aws:image dayornight=\"1\"/>"))));
    // All three forecast elements are counted, though only one item results.
    EXPECT_EQ(parser_->GetCount(), 3u);
    const WeatherObject& undated = OnlyItem();
    EXPECT_EQ(undated.GetDate(), Timestamp());
    EXPECT_EQ(undated.GetShortPrediction(0), u"Second");
    EXPECT_EQ(undated.GetShortPrediction(1), u"Third");
    // The night index is the third forecast's position, 2.
    EXPECT_EQ(undated.GetNightIndex(), 2);
}

TEST_F(WeatherParserTest, ElementsWithoutThePrefixAreIgnoredAndNamesMatchInAnyCase) {
    // Only aws-prefixed elements count, with names matched in any case. The unprefixed title and
    // high, the x:high and the unprefixed second forecast are all skipped.
    ASSERT_TRUE(Parse("<weather><AWS:FORECASTS><aws:Forecast><title>Saturday</title><high>70</high>"
                      "<aws:Short-Title>Fog</aws:Short-Title><x:high>71</x:high></aws:Forecast>"
                      "<forecast><aws:title>Friday</aws:title></forecast></AWS:FORECASTS></weather>"));
    EXPECT_EQ(parser_->GetCount(), 1u);
    const WeatherObject& item = OnlyItem();
    EXPECT_EQ(item.GetShortPrediction(0), u"Fog");
    // The title outside any forecast dates nothing that was placed.
    EXPECT_EQ(item.GetDate(), Timestamp());
    EXPECT_EQ(item.GetTemperature(0), u"");
}

// The second forecasts element drops Friday, and item indexes restart at 0.
TEST_F(WeatherParserTest, ASecondForecastsElementStartsAfresh) {
    ASSERT_TRUE(Parse("<aws:weather><aws:forecasts>" + Forecast("<aws:title>Friday</aws:title>") +
                      "</aws:forecasts><aws:forecasts>" + Forecast("<aws:title>Saturday</aws:title>") +
                      "</aws:forecasts></aws:weather>"));
    EXPECT_EQ(parser_->GetCount(), 1u);
    EXPECT_EQ(OnlyItem().GetDayNumber(), 7u);
    EXPECT_EQ(OnlyItem().GetItemIndex(), 0);
}

TEST_F(WeatherParserTest, AnAnswerThatIsNotXmlStopsWhereExpatStops) {
    // Expat fails on the unclosed br, so the call returns false and the tree has no items.
    EXPECT_FALSE(Parse("<html><body>Service unavailable<br></body></html>"));
    EXPECT_EQ(parser_->GetCount(), 0u);
    EXPECT_EQ(headlines_.GetItemCount(), 0u);
    EXPECT_FALSE(Parse("Service unavailable"));
    EXPECT_EQ(headlines_.GetItemCount(), 0u);

    const std::string answer = kWeatherAnswer;
    // The cut falls inside the third forecast. The two completed Thursday forecasts stay as one
    // item with both halves, while the forecast still open when input ended is not counted.
    EXPECT_FALSE(Parse(answer.substr(0, answer.find("<aws:title>Friday</aws:title>"))));
    EXPECT_EQ(parser_->GetCount(), 2u);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0]->GetDayParts(), 3u);

    // A new parser over the same tree starts from an empty one.
    ASSERT_TRUE(Parse("<aws:weather/>"));
    EXPECT_EQ(headlines_.GetItemCount(), 0u);
}

TEST_F(WeatherParserTest, UndeclaredEntitiesAndSingleByteEncodingsAreReadAsInFeeds) {
    // HTML entities that the answer never declares still resolve to their characters, so nbsp
    // gives U+00A0.
    ASSERT_TRUE(
        Parse(Answer(Forecast("<aws:title alttitle=\"fri\"/><aws:short-title>Sun&nbsp;&amp;&nbsp;clouds"
                              "</aws:short-title><aws:prediction>Caf&eacute; weather&hellip;</aws:prediction>"
                              "<aws:description>&lt;&mdash;&gt;</aws:description>"))))
        << parser_->GetErrorString();
    const WeatherObject& item = OnlyItem();
    EXPECT_EQ(item.GetShortPrediction(0), u"Sun\u00A0&\u00A0clouds");
    EXPECT_EQ(item.GetPrediction(0), u"Caf\u00E9 weather\u2026");
    EXPECT_EQ(item.GetDescription(), u"<\u2014>");

    // The declared windows-1252 encoding maps the single bytes to their characters before the
    // parser sees them.
    ASSERT_TRUE(Parse("<?xml version=\"1.0\" encoding=\"windows-1252\"?><aws:weather><aws:forecasts>" +
                      Forecast("<aws:prediction>Caf\xE9 \x80 40\xB0</aws:prediction>") +
                      "</aws:forecasts></aws:weather>"))
        << parser_->GetErrorString();
    EXPECT_EQ(OnlyItem().GetPrediction(0), u"Caf\u00E9 \u20AC 40\u00B0");
}

} // namespace
} // namespace quillan::test
