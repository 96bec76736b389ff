#include "FakeMediaControl.h"
#include "FrameFixture.h"
#include "shell/MenuCommands.h"
#include "ui/MainFrame.h"

#include <gtest/gtest.h>
#include <memory>

namespace quillan {
namespace {

using test::FakeMediaControl;
using test::FrameFixture;
using Button = MainFrame::HeaderButton;

// The fake engine's state, made before the frame and gone after it.
struct EngineState {
    FakeMediaControl::State engine;
};

// The frame with a fake engine in its player, the Headline view shown and a podcast of the given
// length playing from its start.
struct StripFixture : EngineState, FrameFixture {
    explicit StripFixture(double duration = 200) {
        frame.GetPlayerBar().SetControl(std::make_unique<FakeMediaControl>(engine));
        frame.ShowView(MainFrame::kHeadlineView, false);
        frame.GetPlayerBar().Open(u"file:///podcast.mp3");
        engine.playState = MediaControl::kPlaying;
        engine.duration = duration;
        engine.durationKnown = true;
        frame.ShowPlayerStrip(true);
        listener.notes.clear();
        engine.calls.clear();
    }

    PointerEvent Pen(uint32_t message, Point point) { return PointerEvent(message, point, 1); }
    Point StripPoint(int x) const { return Point{x, frame.GetHeaderHeight() + 5}; }
    Point Middle(Button button) const {
        const Rect rect = frame.GetButtonRect(button);
        return Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST(PlayerStripTest, TheStripTakesTwelvePixelsFromTheViewsWhileShown) {
    StripFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    const int header = frame.GetHeaderHeight();
    EXPECT_EQ(frame.GetHeaderBottom(), header + 12);
    EXPECT_EQ(frame.GetViewSize().height, 320 - header - 12);
    EXPECT_EQ(fixture.views[3]->GetSize().height, 320 - header - 12);
    // The view (cyan) starts below the strip; the strip's seek bar is not the view's colour.
    EXPECT_NE(frame.GetCanvas().GetPixel(120, header + 6).GetValue(), 0x00FFFFu);
    EXPECT_EQ(frame.GetCanvas().GetPixel(120, header + 12).GetValue(), 0x00FFFFu);
    frame.ShowPlayerStrip(false);
    EXPECT_EQ(frame.GetHeaderBottom(), header);
    EXPECT_EQ(fixture.views[3]->GetSize().height, 320 - header);
    EXPECT_EQ(frame.GetCanvas().GetPixel(120, header + 1).GetValue(), 0x00FFFFu);
}

TEST(PlayerStripTest, PenEventsBelowTheStripReachTheViewInItsOwnCoordinates) {
    StripFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    struct RecordingView : test::StubView {
        RecordingView() : StubView(Color(0x00FFFF)) {}
        bool OnPenDown(PointerEvent& event) override {
            point = event.GetPoint();
            event.SetHandled();
            return true;
        }
        Point point{-1, -1};
    };
    RecordingView view;
    const Size size = frame.GetViewSize();
    ASSERT_TRUE(view.Create(&fixture.host, &frame, size.width, size.height));
    const int index = frame.AddView(&view, u"", 0, 0, 0, false, true);
    ASSERT_TRUE(frame.ShowView(index, false));
    PointerEvent down = fixture.Pen(WM_LBUTTONDOWN, Point{30, frame.GetHeaderBottom() + 7});
    EXPECT_TRUE(frame.OnPenDown(down));
    EXPECT_EQ(view.point.x, 30);
    EXPECT_EQ(view.point.y, 7);
}

TEST(PlayerStripTest, TheHeaderButtonsBecomePlayPauseAndTheVolumeStep) {
    StripFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    fixture.engine.muted = true;
    fixture.engine.volume = 99;
    frame.GetPlayerBar().ReadSettings();
    PointerEvent playPause = fixture.Pen(WM_LBUTTONDOWN, fixture.Middle(Button::A));
    EXPECT_TRUE(frame.OnPenDown(playPause));
    EXPECT_EQ(fixture.listener.notes,
              (std::vector<test::RecordingListener::Note>{{kCommandHeaderPlayPause, 0, 0}}));
    EXPECT_NE(frame.GetButtonFlash(Button::A), 0);
    // Muted: the volume button picks Lo and unmutes; three more presses reach Hi and mute again.
    PointerEvent volume = fixture.Pen(WM_LBUTTONDOWN, fixture.Middle(Button::B));
    EXPECT_TRUE(frame.OnPenDown(volume));
    EXPECT_EQ(fixture.engine.volume, 33);
    EXPECT_FALSE(fixture.engine.muted);
    EXPECT_NE(frame.GetButtonFlash(Button::B), 0);
    for (int press = 0; press < 3; ++press) {
        PointerEvent again = fixture.Pen(WM_LBUTTONDOWN, fixture.Middle(Button::B));
        frame.OnPenDown(again);
    }
    EXPECT_EQ(fixture.engine.volume, 99);
    EXPECT_TRUE(fixture.engine.muted);
    // The view's own header commands are not posted while the strip is shown.
    EXPECT_EQ(fixture.listener.notes.size(), 1u);
}

TEST(PlayerStripTest, ThePenDragsTheSeekBarAndThePlayerFollows) {
    StripFixture fixture(200);
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    frame.Tick();
    ASSERT_EQ(frame.GetSeekBar().GetMaximum(), 20000);
    // The track runs from x = 4 to 236: x = 120 is half-way.
    PointerEvent down = fixture.Pen(WM_LBUTTONDOWN, fixture.StripPoint(120));
    EXPECT_TRUE(frame.OnPenDown(down));
    EXPECT_TRUE(frame.GetSeekBar().IsDragging());
    EXPECT_DOUBLE_EQ(fixture.engine.position, 100.0);
    // While dragging, the tick leaves the bar where the pen put it.
    fixture.engine.position = 150;
    fixture.host.now += 500;
    frame.Tick();
    EXPECT_EQ(frame.GetSeekBar().GetPosition(), 10000);
    PointerEvent move = fixture.Pen(WM_MOUSEMOVE, fixture.StripPoint(400));
    EXPECT_TRUE(frame.OnPenMove(move));
    EXPECT_DOUBLE_EQ(fixture.engine.position, 200.0); // past the end: the end exactly
    PointerEvent left = fixture.Pen(WM_MOUSEMOVE, Point{-20, 100});
    EXPECT_TRUE(frame.OnPenMove(left));
    EXPECT_DOUBLE_EQ(fixture.engine.position, 0.0);
    PointerEvent up = fixture.Pen(WM_LBUTTONUP, Point{-20, 100});
    EXPECT_TRUE(frame.OnPenUp(up));
    EXPECT_FALSE(frame.GetSeekBar().IsDragging());
    fixture.engine.position = 50;
    frame.Tick();
    EXPECT_EQ(frame.GetSeekBar().GetPosition(), 5000);
}

TEST(PlayerStripTest, ASteadyPodcastLetsTheTimerIdleAndRepaintsOnlyWhatChanged) {
    // 6,000 seconds over a 232-pixel track: the fill moves a pixel every 26 seconds.
    StripFixture fixture(6000);
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    fixture.engine.position = 10.0;
    frame.Tick();
    const int repaints = fixture.host.repaints;
    for (int tick = 0; tick < 36; ++tick) {
        fixture.host.now += 25;
        fixture.engine.position += 0.025;
        EXPECT_FALSE(frame.Tick()); // nothing animates
    }
    EXPECT_EQ(fixture.host.repaints, repaints);
    fixture.engine.position = 11.0; // the time shown changes
    frame.Tick();
    EXPECT_EQ(fixture.host.repaints, repaints + 1);
    // Buffering turns the busy indicator: the timer runs fast and every tick draws.
    fixture.engine.playState = MediaControl::kBuffering;
    EXPECT_TRUE(frame.Tick());
    EXPECT_TRUE(frame.Tick());
    EXPECT_EQ(fixture.host.repaints, repaints + 3);
}

TEST(PlayerStripTest, WhilePlayingTheHeaderTurnsBetweenTitleAndPlayerEveryFiveSeconds) {
    StripFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    frame.Tick();
    EXPECT_FALSE(frame.IsPlayerDisplayShown());
    fixture.host.now += 4000;
    fixture.engine.position += 4;
    frame.Tick();
    EXPECT_FALSE(frame.IsPlayerDisplayShown());
    fixture.host.now += 1500;
    fixture.engine.position += 1.5;
    frame.Tick();
    EXPECT_TRUE(frame.IsPlayerDisplayShown());
    // A paused player stays on the player's display.
    fixture.host.now += 5500;
    fixture.engine.position += 5.5;
    frame.Tick();
    EXPECT_FALSE(frame.IsPlayerDisplayShown());
    frame.GetPlayerBar().Pause();
    EXPECT_TRUE(frame.IsPlayerDisplayShown());
}

TEST(PlayerStripTest, ATapOnThePlayerDisplayStepsTheSpeed) {
    StripFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    const Rect place = frame.GetButtonRect(Button::A);
    PointerEvent tap = fixture.Pen(WM_LBUTTONDOWN, Point{frame.GetSize().width / 2, place.top + 4});
    EXPECT_TRUE(frame.OnPenDown(tap));
    EXPECT_EQ(fixture.engine.rate, 1.25);
}

} // namespace
} // namespace quillan
