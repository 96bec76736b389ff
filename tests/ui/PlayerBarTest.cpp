/*
 * Drives PlayerBar against FakeMediaControl, whose State the fixture owns and the bar's control
 * reads and writes. A test sets the play state, position or failures on that engine and reads back
 * from it what the bar did. The bar is created on a FakeHost that counts repaints and gets its
 * control afterwards. It is then stepped through Tick, the volume and rate controls, Open, Pause,
 * Play, Stop, Close and key presses. A RecordingPlayerListener collects the play states, time
 * changes and rates the bar reports.
 */
#include "ui/PlayerBar.h"

#include "FakeHost.h"
#include "FakeMediaControl.h"

#include <gtest/gtest.h>
#include <memory>

namespace quillan {
namespace {

using test::FakeHost;
using test::FakeMediaControl;

// A created bar driving a fake engine.
struct BarFixture {
    explicit BarFixture(int volume = 50, bool muted = false) {
        engine.volume = volume;
        engine.muted = muted;
        // Create comes before SetControl, and the control is built over engine, which the fixture
        // keeps owning.
        created = bar.Create(&host, nullptr, 140, PlayerBar::kHeight);
        bar.SetControl(std::make_unique<FakeMediaControl>(engine));
        // The recorded calls are cleared after setup so a test sees only the calls it causes.
        engine.calls.clear();
    }

    // Members are destroyed in reverse order, so bar goes before the engine state and the host it
    // uses.
    FakeHost host;
    FakeMediaControl::State engine;
    PlayerBar bar;
    bool created = false;
};

class RecordingPlayerListener : public PlayerBarListener {
public:
    // Each callback appends, so tests compare whole sequences and can see any repeats.
    void OnPlayStateChange(int playState) override { states.push_back(playState); }
    void OnTimeChange() override { ++timeChanges; }
    void OnRateChange(double rate) override { rates.push_back(rate); }

    std::vector<int> states;
    std::vector<double> rates;
    int timeChanges = 0;
};

TEST(PlayerBarTest, TheVolumeButtonStepsFromMuteThroughLoMedAndHiBackToMute) {
    struct Case {
        int volume;
        bool muted;
        int nextLevel;
        int volumeAfter;
        bool mutedAfter;
    };
    // Levels are 0 mute, 1 Lo at 33, 2 Med at 66 and 3 Hi at 99. The next level follows the
    // current volume: 33 steps to Med, 34 and 66 to Hi, 67 and 99 to mute, and a muted bar to Lo
    // whatever its volume.
    const Case cases[] = {
        {99, true, 1, 33, false}, // muted at Hi: Lo, unmuted
        {10, true, 1, 33, false},  {33, false, 2, 66, false},
        {66, false, 3, 99, false}, {99, false, 0, 99, true}, // Hi mutes and keeps the volume
        {34, false, 3, 99, false},                           // 34 is Med already
        {67, false, 0, 67, true},                            // above 66 is Hi
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(testing::Message() << step.volume << (step.muted ? " muted" : ""));
        BarFixture fixture(step.volume, step.muted);
        ASSERT_TRUE(fixture.created);
        PlayerBar& bar = fixture.bar;
        ASSERT_EQ(bar.GetVolume(), step.volume);
        ASSERT_EQ(bar.IsMuted(), step.muted);
        EXPECT_EQ(bar.GetNextVolumeLevel(), step.nextLevel);
        // Applying the level writes volume and mute through to the engine and to the values the
        // bar keeps.
        bar.SetVolumeLevel(bar.GetNextVolumeLevel());
        EXPECT_EQ(fixture.engine.volume, step.volumeAfter);
        EXPECT_EQ(fixture.engine.muted, step.mutedAfter);
        EXPECT_EQ(bar.GetVolume(), step.volumeAfter);
        EXPECT_EQ(bar.IsMuted(), step.mutedAfter);
    }
}

TEST(PlayerBarTest, AFailedCallOnTheEngineLeavesTheStoredValues) {
    BarFixture fixture(66, false);
    ASSERT_TRUE(fixture.created);
    // With every engine call failing, the bar keeps its stored volume and mute, and Pause reports
    // failure.
    fixture.engine.failCalls = true;
    fixture.bar.SetVolumeLevel(1);
    EXPECT_EQ(fixture.bar.GetVolume(), 66);
    fixture.bar.SetVolumeLevel(0);
    EXPECT_FALSE(fixture.bar.IsMuted());
    EXPECT_FALSE(fixture.bar.Pause());
    EXPECT_EQ(fixture.bar.GetState(), PlayerBar::kStateBusy);
}

TEST(PlayerBarTest, VolumeAndMuteAreOnlySetWhereTheEngineOffersThem) {
    BarFixture fixture(50, false);
    ASSERT_TRUE(fixture.created);
    fixture.engine.volumeAvailable = false;
    fixture.engine.muteAvailable = false;
    EXPECT_FALSE(fixture.bar.SetVolume(99));
    EXPECT_FALSE(fixture.bar.SetMute(true));
    // No call reached the engine for either unavailable setting.
    EXPECT_TRUE(fixture.engine.calls.empty());
    EXPECT_EQ(fixture.bar.GetVolume(), 50);
    // An unchanged value is not sent again.
    fixture.engine.volumeAvailable = true;
    // Setting the volume the bar already has succeeds without a call.
    EXPECT_TRUE(fixture.bar.SetVolume(50));
    EXPECT_TRUE(fixture.engine.calls.empty());
}

TEST(PlayerBarTest, OpenHandsTheAddressOverOnceAndResumingAfterAPausePlaysOn) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    PlayerBar& bar = fixture.bar;
    ASSERT_TRUE(bar.Open(u"file:///podcasts/a.mp3"));
    EXPECT_EQ(bar.GetUrl(), u"file:///podcasts/a.mp3");
    EXPECT_EQ(fixture.engine.url, u"file:///podcasts/a.mp3");
    EXPECT_EQ(bar.GetState(), PlayerBar::kStatePlaying);
    EXPECT_FALSE(bar.IsBusy());
    // The play state and position are set by hand on the fake, as an engine would report them.
    fixture.engine.playState = MediaControl::kPlaying;
    fixture.engine.position = 42;
    ASSERT_TRUE(bar.Pause());
    EXPECT_EQ(bar.GetState(), PlayerBar::kStateIdle);
    EXPECT_TRUE(bar.IsPaused());
    ASSERT_TRUE(bar.Play());
    EXPECT_EQ(fixture.engine.position, 42); // not started again from the top
    // Open sends Stop, SetUrl and the stored rate in that order. The Play after Pause is a plain
    // Play with no new SetUrl.
    EXPECT_EQ(fixture.engine.calls, (std::vector<std::string>{"Stop", "SetUrl", "SetRate", "Pause", "Play"}));
}

TEST(PlayerBarTest, StopAndCloseForgetTheAddress) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    PlayerBar& bar = fixture.bar;
    bar.Open(u"file:///a.mp3");
    EXPECT_TRUE(bar.Stop());
    EXPECT_TRUE(bar.GetUrl().empty());
    EXPECT_EQ(bar.GetState(), PlayerBar::kStateIdle);
    EXPECT_EQ(fixture.engine.playState, MediaControl::kStopped);
    bar.Open(u"file:///b.mp3");
    EXPECT_TRUE(bar.Close());
    EXPECT_TRUE(bar.GetUrl().empty());
    EXPECT_TRUE(fixture.engine.closed);
}

TEST(PlayerBarTest, WithoutAnEngineEveryOperationFails) {
    FakeHost host;
    PlayerBar bar;
    // Without SetControl the bar has no engine, so each call below returns false.
    ASSERT_TRUE(bar.Create(&host, nullptr, 140, PlayerBar::kHeight));
    double seconds = 0;
    std::u16string text;
    EXPECT_FALSE(bar.Open(u"file:///a.mp3"));
    EXPECT_TRUE(bar.GetUrl().empty());
    EXPECT_FALSE(bar.Play());
    EXPECT_FALSE(bar.Pause());
    EXPECT_FALSE(bar.Stop());
    EXPECT_FALSE(bar.Close());
    EXPECT_FALSE(bar.GetDuration(seconds));
    EXPECT_FALSE(bar.SetPosition(1));
    EXPECT_FALSE(bar.GetPositionText(text));
    EXPECT_FALSE(bar.SetVolume(10));
    EXPECT_FALSE(bar.SetMute(true));
    EXPECT_FALSE(bar.IsMediaActive());
    EXPECT_FALSE(bar.Tick());
}

TEST(PlayerBarTest, ActiveMeansPausedPlayingOrOnTheWay) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    // For play states 0 to 11, the bar counts 2 to 7, 9 and 11 as active, and only kPaused as
    // paused.
    const bool active[12] = {false, false, true, true, true, true, true, true, false, true, false, true};
    for (int state = 0; state < 12; ++state) {
        fixture.engine.playState = state;
        EXPECT_EQ(fixture.bar.IsMediaActive(), active[state]) << "play state " << state;
        EXPECT_EQ(fixture.bar.IsPaused(), state == MediaControl::kPaused) << "play state " << state;
    }
}

TEST(PlayerBarTest, TheTickFollowsThePlayState) {
    struct Case {
        int playState;
        int displayBefore;
        bool activity;
        bool busy;
        int displayAfter;
    };
    // Buffering, transitioning, reverse scan and reconnecting keep the display and set busy. A
    // media end turns a busy display idle, but leaves a playing display alone and reports no
    // activity. Playing or stopped engines leave the display as it is.
    const Case cases[] = {
        {MediaControl::kBuffering, PlayerBar::kStatePlaying, true, true, PlayerBar::kStatePlaying},
        {MediaControl::kTransitioning, PlayerBar::kStateIdle, true, true, PlayerBar::kStateIdle},
        {MediaControl::kScanReverse, PlayerBar::kStateIdle, true, true, PlayerBar::kStateIdle},
        {MediaControl::kReconnecting, PlayerBar::kStateIdle, true, true, PlayerBar::kStateIdle},
        {MediaControl::kMediaEnded, PlayerBar::kStateBusy, true, false, PlayerBar::kStateIdle},
        {MediaControl::kMediaEnded, PlayerBar::kStatePlaying, false, false, PlayerBar::kStatePlaying},
        {MediaControl::kPlaying, PlayerBar::kStateBusy, true, false, PlayerBar::kStateBusy},
        {MediaControl::kStopped, PlayerBar::kStatePlaying, true, false, PlayerBar::kStatePlaying},
    };
    for (const Case& tick : cases) {
        SCOPED_TRACE(testing::Message()
                     << "play state " << tick.playState << ", display " << tick.displayBefore);
        BarFixture fixture;
        ASSERT_TRUE(fixture.created);
        fixture.bar.SetState(tick.displayBefore);
        fixture.engine.playState = tick.playState;
        EXPECT_EQ(fixture.bar.Tick(), tick.activity);
        EXPECT_EQ(fixture.bar.IsBusy(), tick.busy);
        EXPECT_EQ(fixture.bar.GetState(), tick.displayAfter);
        // The phase goes to 0 when the display state changes and otherwise advances by one per
        // tick.
        EXPECT_EQ(fixture.bar.GetPhase(), tick.displayAfter == tick.displayBefore ? 1 : 0);
    }
}

TEST(PlayerBarTest, TheBusyIndicatorTurnsThroughTwelvePhases) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.engine.playState = MediaControl::kBuffering;
    // Thirteen ticks while buffering wrap the twelve phases once: 13 mod 12 leaves phase 1.
    for (int tick = 1; tick <= 13; ++tick) {
        fixture.bar.Tick();
    }
    EXPECT_EQ(fixture.bar.GetPhase(), 1);
    // Setting a display state resets the phase and clears busy.
    fixture.bar.SetState(PlayerBar::kStatePlaying);
    EXPECT_EQ(fixture.bar.GetPhase(), 0);
    EXPECT_FALSE(fixture.bar.IsBusy());
}

TEST(PlayerBarTest, ASteadyPlayerRepaintsOnlyWhenTheTimeItShowsChanges) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.bar.Open(u"file:///a.mp3");
    fixture.engine.playState = MediaControl::kPlaying;
    fixture.engine.durationKnown = true;
    fixture.engine.duration = 600;
    fixture.engine.position = 10.0;
    fixture.bar.Tick();
    // A duration of 600 s shows as 10:00, with the text in whole seconds as mm:ss.
    EXPECT_EQ(fixture.bar.GetTimeText(), u"00:10 / 10:00");
    const int repaints = fixture.host.repaints;
    // Thirty ticks of 0.025 s move the position from 10.0 to 10.75, still 00:10, so nothing
    // repaints although each tick reports activity.
    for (int tick = 0; tick < 30; ++tick) {
        fixture.engine.position += 0.025;
        EXPECT_TRUE(fixture.bar.Tick());
    }
    EXPECT_EQ(fixture.host.repaints, repaints);
    fixture.engine.position = 11.0;
    fixture.bar.Tick();
    EXPECT_EQ(fixture.host.repaints, repaints + 1);
    EXPECT_EQ(fixture.bar.GetTimeText(), u"00:11 / 10:00");
}

TEST(PlayerBarTest, TheListenerHearsEachNewPlayStateOnce) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    RecordingPlayerListener listener;
    fixture.bar.SetListener(&listener);
    for (int state : {MediaControl::kTransitioning, MediaControl::kPlaying, MediaControl::kPlaying,
                      MediaControl::kMediaEnded}) {
        fixture.engine.playState = state;
        fixture.bar.Tick();
    }
    // The second kPlaying is dropped, since only a change of play state reaches the listener.
    EXPECT_EQ(listener.states, (std::vector<int>{MediaControl::kTransitioning, MediaControl::kPlaying,
                                                 MediaControl::kMediaEnded}));
    // The time shown ("00:00") was made once; a new second makes it again.
    EXPECT_EQ(listener.timeChanges, 1);
    fixture.engine.position = 1.5;
    fixture.bar.Tick();
    EXPECT_EQ(listener.timeChanges, 2);
}

TEST(PlayerBarTest, KeysMoveTheVolumeOrTheSelectedButton) {
    BarFixture fixture(90, true);
    ASSERT_TRUE(fixture.created);
    PlayerBar& bar = fixture.bar;
    // The bar must be active for key presses to be handled.
    ASSERT_TRUE(bar.SetActive(true));
    KeyEvent right(WM_KEYDOWN, key_code::kRight);
    EXPECT_TRUE(bar.OnKeyDown(right));
    EXPECT_EQ(bar.GetSelectedButton(), 1);
    KeyEvent left(WM_KEYDOWN, key_code::kUp);
    // kUp moves the selection back, as kRight moved it forward.
    EXPECT_TRUE(bar.OnKeyDown(left));
    EXPECT_EQ(bar.GetSelectedButton(), 0);
    // With focus part 1 the arrow keys act on the volume instead of the button selection.
    bar.SetFocusPart(1);
    KeyEvent down(WM_KEYDOWN, key_code::kDown);
    EXPECT_TRUE(bar.OnKeyDown(down));
    EXPECT_EQ(bar.GetVolume(), 96); // 90 + 16 held at 96
    EXPECT_FALSE(bar.IsMuted());
    for (int press = 0; press < 7; ++press) {
        KeyEvent lower(WM_KEYDOWN, key_code::kLeft);
        bar.OnKeyDown(lower);
    }
    // Seven kLeft presses from 96 end at 0, not below it.
    EXPECT_EQ(bar.GetVolume(), 0);
    KeyEvent enter(WM_KEYDOWN, key_code::kEnter);
    EXPECT_TRUE(bar.OnKeyDown(enter));
    EXPECT_TRUE(enter.IsHandled());
    KeyEvent other(WM_KEYDOWN, key_code::kHome);
    bar.OnKeyDown(other);
    // A key the bar does not use is left unhandled.
    EXPECT_FALSE(other.IsHandled());
}

TEST(PlayerBarTest, TheSpeedStepsThroughItsRatesAndTellsTheListener) {
    BarFixture fixture;
    ASSERT_TRUE(fixture.created);
    RecordingPlayerListener listener;
    fixture.bar.SetListener(&listener);
    // Six steps cycle from 1.0 through 1.25, 1.5, 1.75 and 2.0, then 0.75 and back to 1.0, and
    // each new rate is reported.
    for (int step = 0; step < 6; ++step) {
        ASSERT_TRUE(fixture.bar.StepRate());
    }
    EXPECT_EQ(listener.rates, (std::vector<double>{1.25, 1.5, 1.75, 2.0, 0.75, 1.0}));
    EXPECT_EQ(fixture.engine.rate, 1.0);
    EXPECT_EQ(PlayerBar::GetNextRate(1.1), 1.0); // a rate off the list starts the list again
    // A speed set before a medium is opened goes to the engine with the medium.
    ASSERT_TRUE(fixture.bar.SetRate(1.5));
    // The engine's rate is reset to 1.0 so the check after Open shows that Open sent the stored
    // 1.5.
    fixture.engine.rate = 1.0;
    fixture.bar.Open(u"file:///a.mp3");
    EXPECT_EQ(fixture.engine.rate, 1.5);
}

} // namespace
} // namespace quillan
