/*
 * Tests the idle-time refresh at two levels: the pure CountTick and Decide functions fed
 * hand-built Inputs, and the controller's RunIdleStep driven through the FeedControllerTest
 * fixture with its fake clock, cradle state, workers and observer. The Decide rows all start from
 * Hourly, which fixes the last "Refresh All" at kLast and moves now by a number of seconds; With
 * or Cradle then change single fields. The IdleStepTest cases move now_ forward and run sixteen
 * idle steps per check. FinishRefresh reports each refresh as done, so the workers read idle
 * before the next check.
 */
#include "shell/IdleRefresh.h"

#include "FeedControllerFixture.h"
#include "refresh/FeedMessages.h"

namespace quillan::test {

namespace {

using IdleRefresh::Decide;
using IdleRefresh::Decision;
using IdleRefresh::Inputs;

// Fixed base time for every Decide row, so each expected outcome depends only on the offset in
// seconds.
constexpr Timestamp kLast(1'700'000'000);

// After(3600) is kLast plus one hour, the hourly boundary the rows test.
Timestamp After(uint32_t seconds) {
    return kLast + TimeSpan(seconds);
}

// One row of the Decide table: a name for test output, the inputs, and the three Decision fields
// expected back.
struct DecideCase {
    const char* name;
    Inputs inputs;
    bool refresh;
    bool leaveStoryViews;
    bool cradleFlag;
};

// gtest picks up this overload to print a failing row by its name rather than as raw bytes.
void PrintTo(const DecideCase& row, std::ostream* out) {
    *out << row.name;
}

// Inputs with hourly refresh, `seconds` after the last "Refresh All", nothing busy.
Inputs Hourly(uint32_t seconds) {
    // Every field not set here keeps its default-constructed value, and the rows rely on those
    // defaults.
    Inputs inputs;
    inputs.now = After(seconds);
    inputs.lastRefreshAll = kLast;
    inputs.refreshOption = IdleRefresh::kHourlyOption;
    return inputs;
}

// Takes the inputs by value, so each row's lambda changes its own copy and the Hourly result it
// started from stays as built.
template <typename Change> Inputs With(Inputs inputs, Change change) {
    change(inputs);
    return inputs;
}

Inputs Cradle(uint32_t seconds, bool cradled, bool cradleFlag) {
    // The lambda captures the parameters by reference, which holds because With runs it before
    // Cradle returns.
    return With(Hourly(seconds), [&](Inputs& inputs) {
        inputs.refreshOption = IdleRefresh::kWhenCradled;
        inputs.cradled = cradled;
        inputs.cradleFlag = cradleFlag;
    });
}

class IdleDecisionTest : public ::testing::TestWithParam<DecideCase> {};

} // namespace

TEST(IdleTickTest, EverySixteenthTickIsChecked) {
    // The counter is kept by the caller; CountTick advances it and returns true on every sixteenth
    // call.
    uint32_t ticks = 0;
    std::string pattern;
    for (int tick = 1; tick <= 48; ++tick) {
        pattern += IdleRefresh::CountTick(ticks) ? 'x' : '.';
    }
    // 48 ticks give exactly three checks, at ticks 16, 32 and 48.
    EXPECT_EQ(pattern, std::string(15, '.') + "x" + std::string(15, '.') + "x" + std::string(15, '.') + "x");
    // The counter goes back to zero at each check, so after the third check it reads zero again.
    EXPECT_EQ(ticks, 0u);
}

TEST_P(IdleDecisionTest, DecidesAsTheRulesSay) {
    const DecideCase& row = GetParam();
    // Decide gets only the Inputs here, with no controller or clock behind it.
    const Decision decision = Decide(row.inputs);
    EXPECT_EQ(decision.refresh, row.refresh);
    EXPECT_EQ(decision.leaveStoryViews, row.leaveStoryViews);
    EXPECT_EQ(decision.cradleFlag, row.cradleFlag);
}

// Boundaries the table fixes: hourly refreshes at 3600 s but not 3599; the rows named Daily switch
// at 86400 s. A cradling refreshes once, setting the flag, and later checks stay quiet while the
// flag is set; taking the device out clears it. Cradle rows need at least 61 s since the last
// refresh, or 300 s while the story views show. A now earlier than kLast still refreshes.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleDecisionTest,
    ::testing::Values(
        DecideCase{"HourlyJustBefore", Hourly(3599), false, false, false},
        DecideCase{"HourlyOnTheHour", Hourly(3600), true, false, false},
        DecideCase{"DailyAfterAnHour", With(Hourly(3600), [](Inputs& in) { in.refreshOption = 3; }), false,
                   false, false},
        DecideCase{"DailyJustBefore", With(Hourly(86399), [](Inputs& in) { in.refreshOption = 3; }), false,
                   false, false},
        DecideCase{"DailyAfterADay", With(Hourly(86400), [](Inputs& in) { in.refreshOption = 3; }), true,
                   false, false},
        DecideCase{"Never", With(Hourly(999999), [](Inputs& in) { in.refreshOption = 0; }), false, false,
                   false},
        DecideCase{"UnknownOption", With(Hourly(999999), [](Inputs& in) { in.refreshOption = 4; }), false,
                   false, false},
        DecideCase{"LoaderBusy", With(Hourly(3600), [](Inputs& in) { in.loaderBusy = true; }), false, false,
                   false},
        DecideCase{"ListsBusy", With(Hourly(3600), [](Inputs& in) { in.listWorkPending = true; }), false,
                   false, false},
        DecideCase{"RequestSystemBusy", With(Hourly(3600), [](Inputs& in) { in.requestSystemBusy = true; }),
                   false, false, false},
        DecideCase{"ReadingLeavesTheStoryViews",
                   With(Hourly(3600), [](Inputs& in) { in.storyViewsShowing = true; }), true, true, false},
        // Put in the cradle: a refresh, and the flag remembers it.
        DecideCase{"Cradled", Cradle(61, true, false), true, false, true},
        DecideCase{"StaysCradled", Cradle(99999, true, true), false, false, true},
        DecideCase{"TakenOut", Cradle(99999, false, true), false, false, false},
        DecideCase{"NotCradled", Cradle(99999, false, false), false, false, false},
        // Sooner than 61 seconds after the last refresh nothing is looked at, the flag neither.
        DecideCase{"CradledTooSoon", Cradle(60, true, false), false, false, false},
        DecideCase{"TakenOutTooSoon", Cradle(60, false, true), false, false, true},
        DecideCase{"CradledWhileReadingTooSoon",
                   With(Cradle(299, true, false), [](Inputs& in) { in.storyViewsShowing = true; }), false,
                   false, false},
        DecideCase{"CradledWhileReading",
                   With(Cradle(300, true, false), [](Inputs& in) { in.storyViewsShowing = true; }), true,
                   true, true},
        // A cradling seen while the request system works is spent without a refresh.
        DecideCase{"CradledWhileBusy",
                   With(Cradle(61, true, false), [](Inputs& in) { in.requestSystemBusy = true; }), false,
                   false, true},
        // A clock set back before the last refresh reads as long ago.
        DecideCase{"ClockSetBack", With(Hourly(0), [](Inputs& in) { in.now = kLast - TimeSpan(10); }), true,
                   false, false}),
    NameOfCase());

namespace {

// The controller's idle step over a channel that "Refresh All" can queue.
class IdleStepTest : public FeedControllerTest {
protected:
    void SetUp() override {
        // The one channel that refreshes queue; FinishRefresh reports it back by its tag.
        channel_ = &AddChannel(tech_, u"A");
        // Start-up: no "Refresh All" yet.
    }
    // Sixteen idle ticks; true when the last of them refreshed.
    bool RunCheck() {
        // The first kTicksPerCheck - 1 steps must all return false; only the last step of the run
        // can check.
        for (uint32_t tick = 1; tick < IdleRefresh::kTicksPerCheck; ++tick) {
            EXPECT_FALSE(controller_.RunIdleStep());
        }
        return controller_.RunIdleStep();
    }
    // The refresh of the channel ends and the workers go idle.
    void FinishRefresh() {
        // The channel is reported fetched and the pending count set to zero before the worker-idle
        // message, so the controller sees no queued work when that message arrives.
        controller_.HandleMessage({FeedMessage::kFeedStatus, FeedStatus::kFetched, TagFromChannel(channel_)});
        workers_.pending = 0;
        controller_.HandleMessage({FeedMessage::kFeedStatus, FeedStatus::kWorkerIdle, 0});
    }
    // Moves the fixture's fake clock forward; nothing else changes.
    void Wait(uint32_t seconds) { now_ = now_ + TimeSpan(seconds); }

    RssChannelObject* channel_ = nullptr;
};

} // namespace

TEST_F(IdleStepTest, CradledAtStartRefreshesOnceUntilTakenOutAndPutBack) {
    settings_.SetRefreshOption(IdleRefresh::kWhenCradled);
    cradled_ = true;
    // The device is cradled at start-up with no earlier "Refresh All", so the first check
    // refreshes, queues one job and stamps the time.
    EXPECT_TRUE(RunCheck());
    EXPECT_EQ(workers_.jobs.size(), 1u);
    EXPECT_EQ(controller_.GetLastRefreshAll(), now_);
    FinishRefresh();

    // The cradle flag stays set, so neither two minutes nor a further day brings another refresh
    // while the device stays in.
    Wait(120);
    EXPECT_FALSE(RunCheck());
    Wait(3600 * 24);
    EXPECT_FALSE(RunCheck());

    // The check that follows taking the device out clears the flag; by now the last refresh is
    // over a day back, so the 61-second rule does not hold the check back.
    cradled_ = false;
    Wait(8);
    EXPECT_FALSE(RunCheck());
    EXPECT_FALSE(controller_.GetCradleFlag());

    cradled_ = true;
    Wait(8);
    // Put back after the flag was cleared, the device counts as newly cradled and a second job is
    // queued.
    EXPECT_TRUE(RunCheck());
    EXPECT_EQ(workers_.jobs.size(), 2u);
}

TEST_F(IdleStepTest, HourlyRefreshComesSixtyMinutesAfterTheLastRefreshAll) {
    settings_.SetRefreshOption(IdleRefresh::kHourlyOption);
    // RefreshAll queues the first job and sets the time the hourly interval is measured from.
    controller_.RefreshAll();
    const Timestamp last = now_;
    FinishRefresh();

    now_ = last + TimeSpan(3599);
    EXPECT_FALSE(RunCheck());
    now_ = last + TimeSpan(3600);
    // Only the sixteenth tick checks.
    EXPECT_TRUE(RunCheck());
    // Two jobs: one from RefreshAll, one from the idle refresh at 3600 s.
    EXPECT_EQ(workers_.jobs.size(), 2u);
    // The idle refresh stamps the time too, so the next hour counts from here.
    EXPECT_EQ(controller_.GetLastRefreshAll(), now_);
}

TEST_F(IdleStepTest, AnAnimationStartsTheTickCountOver) {
    settings_.SetRefreshOption(IdleRefresh::kHourlyOption);
    // Fifteen steps put the count one short of a check.
    for (int tick = 0; tick < 15; ++tick) {
        EXPECT_FALSE(controller_.RunIdleStep());
    }
    // Without the reset the next tick would check.
    controller_.ResetIdleTicks();
    // After the reset a full run of sixteen steps is needed again, and the sixteenth checks and
    // refreshes since no "Refresh All" has happened yet.
    EXPECT_TRUE(RunCheck());
}

TEST_F(IdleStepTest, NoRefreshWhileTheWorkersAreBusy) {
    settings_.SetRefreshOption(IdleRefresh::kHourlyOption);
    // One pending job is enough to keep the check from queueing anything.
    workers_.pending = 1;
    EXPECT_FALSE(RunCheck());
    EXPECT_TRUE(workers_.jobs.empty());
}

TEST_F(IdleStepTest, ARefreshWhileReadingLeavesTheStoryViewsFirst) {
    settings_.SetRefreshOption(IdleRefresh::kHourlyOption);
    // With a story view current, the refresh first leaves it: channel view shown, headlines
    // emptied, story cleared, headlines emptied again.
    observer_.currentView = FeedView::Story;
    ASSERT_TRUE(RunCheck());
    // ASSERT so that the four-element slice below never reads past the end of the calls.
    ASSERT_GE(observer_.calls.size(), 4u);
    const std::vector<std::string> first(observer_.calls.begin(), observer_.calls.begin() + 4);
    const std::vector<std::string> expected{"show channels", "empty headlines", "clear story",
                                            "empty headlines"};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(workers_.jobs.size(), 1u);
}

TEST_F(IdleStepTest, ARefreshOutsideTheStoryViewsStaysInTheView) {
    settings_.SetRefreshOption(IdleRefresh::kHourlyOption);
    // From the Guide view none of the leave-the-story calls are made.
    observer_.currentView = FeedView::Guide;
    ASSERT_TRUE(RunCheck());
    EXPECT_FALSE(observer_.Has("show channels"));
    EXPECT_FALSE(observer_.Has("clear story"));
}

} // namespace quillan::test
