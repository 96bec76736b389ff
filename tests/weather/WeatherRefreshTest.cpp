/*
 * Runs a weather channel end to end against a FakeWeatherService. The RequestSystem fetches the
 * channel's URL and posts fetch statuses and a parse summary to a RecordingWindow. Then a
 * ChannelLoader loads the stored content into a HeadlineTree of WeatherObject items. The clock is
 * pinned to the base Thursday, so the fetch's timestamp, and with it every forecast date, is
 * predictable. The system must be started and its job pumped to an end before the loader starts,
 * and the destructor stops the loader first and the system second.
 */
#include "config/Settings.h"
#include "model/HeadlineTree.h"
#include "model/WeatherObject.h"
#include "platform/Utf.h"
#include "refresh/ChannelLoader.h"
#include "refresh/RefreshTestSupport.h"
#include "refresh/RequestServices.h"
#include "refresh/RequestSystem.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"
#include "text/DateTime.h"
#include "weather/FakeWeatherService.h"
#include "weather/WeatherService.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

// Thursday 13 June 2024, 12:00 UTC.
constexpr Timestamp kThursday(1718280000);
// Seconds in one day, used to offset expected dates from the base.
constexpr uint32_t kDay = 86400;

// The request workers' view of the weather service, answered by the address rules.
class WeatherRequestServices : public RequestServices {
public:
    explicit WeatherRequestServices(DeploymentSettings settings) : settings_(std::move(settings)) {}
    // Answers the workers with the same address rules the service tests check.
    bool IsWeatherUrl(std::u16string_view url) const override {
        return quillan::IsWeatherUrl(settings_, url);
    }
    // The metric flag picks the UnitType value that ends the query.
    std::u16string GetWeatherQuerySuffix(bool metric) const override {
        return MakeWeatherQuerySuffix(settings_, metric);
    }

private:
    DeploymentSettings settings_;
};

class WeatherRefreshTest : public ::testing::Test {
protected:
    // Pins the clock so that the fetch is stamped kThursday; home_ is declared before settings_,
    // so its path exists when settings_ is built from it.
    WeatherRefreshTest() : settings_(home_.Path()) { SetNowForTesting(kThursday); }
    ~WeatherRefreshTest() override {
        // Each Stop gets a callback that pumps the window's loop, so messages posted while workers
        // wind down are drained.
        loader_.Stop([this] { window_.GetLoop().Pump(); });
        system_.Stop([this] { window_.GetLoop().Pump(); });
        // Puts the real clock back for later tests.
        SetNowForTesting(Timestamp());
    }

    std::string ContentPath() const { return home_.Path() + "Content/"; }
    // Collects the wParam of each load-status message, in the order they arrived.
    std::vector<uint32_t> LoadStatuses() const {
        std::vector<uint32_t> statuses;
        for (const Message& message : window_.GetMessages()) {
            if (message.number == FeedMessage::kLoadStatus) {
                statuses.push_back(static_cast<uint32_t>(message.wParam));
            }
        }
        return statuses;
    }

    ScopedTimeZone zone_{"UTC"};
    FakeWeatherService service_;
    // Declared after service_, so the fake service exists before its settings are copied.
    const DeploymentSettings deployment_ = service_.GetSettings();
    TemporaryDirectory home_;
    Settings settings_;
    WeatherRequestServices services_{deployment_};
    RecordingWindow window_;
    RequestSystem system_{settings_,
                          services_,
                          {std::chrono::seconds(10), std::chrono::seconds(20), std::chrono::seconds(10),
                           std::chrono::milliseconds(20)}};
    ChannelLoader loader_;
};

TEST_F(WeatherRefreshTest, ARefreshedWeatherChannelLoadsAsForecastItems) {
    // A ZIP-coded channel asking for metric units.
    RssChannelObject channel(u"62701", MakeWeatherChannelUrl(deployment_, u"62701", true));
    ASSERT_TRUE(system_.Start(ContentPath(), 0, false, window_.GetLoop()));
    ASSERT_EQ(system_.Enqueue(channel, window_.GetLoop(), TagFromChannel(&channel), false, 0, 0, 0, 0, 1), 1);
    // Pumps the loop until the one enqueued job has ended.
    ASSERT_TRUE(window_.PumpUntilJobsEnded(1));

    EXPECT_EQ(window_.StatusesOf(TagFromChannel(&channel)),
              (std::vector<uint32_t>{FeedStatus::kFetching, FeedStatus::kFetched}));
    const std::optional<ReceivedRequest> request = service_.GetServer().WaitForRequest("/GetXml.aspx");
    ASSERT_TRUE(request.has_value());
    // The channel URL's path and code, followed by the query suffix; metric true gives UnitType=1.
    EXPECT_EQ(request->target, "/GetXml.aspx?ZipCode=62701&RequestType=4&ForecastType=1&PartnerId=" +
                                   deployment_.GetWeatherPartnerId() + "&UnitType=1");
    ASSERT_EQ(window_.GetParsed().size(), 1u);
    // Five forecast elements are counted, and the title comes from the fake answer.
    EXPECT_EQ(window_.GetParsed()[0].count, 5u);
    EXPECT_EQ(window_.GetParsed()[0].title, u"Springfield");
    // The controller takes the fetch's timestamp into the channel; forecasts are dated from it.
    channel.SetTimestamp(window_.GetParsed()[0].timestamp);

    // The loader needs this test to tell weather links apart, so that it builds forecast items.
    loader_.SetWeatherTest([this](std::u16string_view link) { return IsWeatherUrl(deployment_, link); });
    ASSERT_TRUE(loader_.Start(ContentPath(), window_.GetLoop()));
    ASSERT_EQ(loader_.Load(channel), 1);
    // Waits for both the started and the done status.
    ASSERT_TRUE(window_.PumpUntil([&] { return LoadStatuses().size() == 2; }));
    EXPECT_EQ(LoadStatuses(), (std::vector<uint32_t>{LoadStatus::kStarted, LoadStatus::kDone}));
    // A weather load reports no figures of its own: the refresh has given them.
    EXPECT_EQ(window_.GetParsed().size(), 1u);

    const HeadlineTree& headlines = loader_.GetHeadlines();
    ASSERT_EQ(headlines.GetGroupCount(), 1u);
    const HeadlineTree::Group& group = headlines.GetGroup(0);
    ASSERT_EQ(group.GetItemCount(), 3u);
    const uint32_t dayNumbers[] = {7, 6, 5};
    const uint32_t dayParts[] = {1, 3, 3};
    // Items come latest first, so index 0 is two days after the base and index 2 is the base day.
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(group.GetItem(index).GetClassName(), u"WeatherObject");
        const auto& item = static_cast<const WeatherObject&>(group.GetItem(index));
        EXPECT_EQ(item.GetDate(), kThursday + TimeSpan(uint32_t(2 - index) * kDay));
        EXPECT_EQ(item.GetDayNumber(), dayNumbers[index]);
        EXPECT_EQ(item.GetDayParts(), dayParts[index]);
    }
    const auto& thursday = static_cast<const WeatherObject&>(group.GetItem(2));
    EXPECT_EQ(thursday.GetShortPrediction(1), u"Clear");
    EXPECT_EQ(thursday.GetNightIndex(), 1);
}

} // namespace
} // namespace quillan::test
