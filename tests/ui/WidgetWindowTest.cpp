/*
 * Drives the demonstration frame inside a real Qt window with synthetic keys and clicks. Each test
 * starts from a 240 x 320 window whose top widget is an active frame holding a list. The tests
 * then read the list's selection and sort order and the frame and list sizes. They also compare
 * the pixels the window shows with the frame's canvas.
 */
#include "ui/WidgetWindow.h"

#include "ui/DemoFrame.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace quillan {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// The demonstration frame in a real window, driven by Qt's synthetic input.
class WidgetWindowTest : public ::testing::Test {
protected:
    // The frame is made active so that it acts on keys itself, since inactive widgets only pass
    // events to their parent. Waiting for exposure makes later input land on a window that is
    // shown.
    void SetUp() override {
        window_.resize(kWidth, kHeight);
        ASSERT_TRUE(frame_.Create(&window_, nullptr, kWidth, kHeight));
        frame_.SetActive(true);
        window_.SetTopWidget(&frame_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    DemoList& List() { return frame_.GetList(); }
    // Rows start below the header. With a 20-pixel row height, row 3's centre would be the header
    // height + 60 + 10.
    QPoint RowCentre(int row) const {
        const int rowHeight = const_cast<DemoFrame&>(frame_).GetList().GetRowHeight();
        return QPoint(kWidth / 2, frame_.GetHeaderHeight() + row * rowHeight + rowHeight / 2);
    }

    WidgetWindow window_;
    // End reaching row 99 matches a list of 100 rows.
    DemoFrame frame_{100};
};

TEST_F(WidgetWindowTest, ArrowKeysMoveTheSelection) {
    ASSERT_EQ(List().GetCurrent(), 0);
    QTest::keyClick(&window_, Qt::Key_Down);
    QTest::keyClick(&window_, Qt::Key_Down);
    EXPECT_EQ(List().GetCurrent(), 2);
    QTest::keyClick(&window_, Qt::Key_End);
    EXPECT_EQ(List().GetCurrent(), 99);
    QTest::keyClick(&window_, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(List().GetCurrent(), 0);
    // Input restarts the animation timer at its fast rate.
    EXPECT_EQ(window_.GetAnimationTimer().GetInterval(), AnimationTimer::kFastInterval);
}

TEST_F(WidgetWindowTest, ATapSelectsTheRowUnderIt) {
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, RowCentre(3));
    EXPECT_EQ(List().GetCurrent(), 3);
    // The click also gives the window keyboard focus.
    EXPECT_TRUE(window_.hasFocus());
}

TEST_F(WidgetWindowTest, HeaderButtonsStepThroughTheList) {
    const Rect next = frame_.GetButtonRect(DemoFrame::Button::Next);
    // Clicks land at the centre of the Next button's rectangle, and two clicks move the selection
    // from row 0 to row 2.
    const QPoint centre((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(List().GetCurrent(), 2);
    const Rect sort = frame_.GetButtonRect(DemoFrame::Button::Sort);
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier,
                      QPoint((sort.left + sort.right) / 2, (sort.top + sort.bottom) / 2));
    EXPECT_TRUE(List().IsDescending());
}

TEST_F(WidgetWindowTest, TheWindowShowsTheTopWidgetsSurface) {
    QTest::keyClick(&window_, Qt::Key_Down);
    // Redraws the frame's canvas after the selection moves, before the window is grabbed.
    frame_.Invalidate(false);
    const QImage shown = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(kWidth, kHeight));
    const Canvas& canvas = frame_.GetCanvas();
    for (const QPoint point : {QPoint(5, 5), RowCentre(1), RowCentre(4), QPoint(kWidth - 3, kHeight - 3)}) {
        // Each sampled window pixel must equal the canvas pixel at the same point, near both
        // corners and at two row centres.
        EXPECT_EQ(Color::FromPixel(shown.pixel(point)), canvas.GetPixel(point.x(), point.y()))
            << point.x() << "," << point.y();
    }
    // The selected row stands out from its neighbours.
    EXPECT_NE(shown.pixel(RowCentre(1) + QPoint(60, 0)), shown.pixel(RowCentre(2) + QPoint(60, 0)));
}

TEST_F(WidgetWindowTest, ResizingTheWindowResizesTheFrameAndList) {
    window_.resize(kWidth, kHeight + 100);
    // Lets the resize reach the window, which resizes the frame. The list then gets the frame
    // height less the header, 420 minus the header height.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame_.GetSize(), (Size{kWidth, kHeight + 100}));
    EXPECT_EQ(List().GetSize().height, kHeight + 100 - frame_.GetHeaderHeight());
}

} // namespace
} // namespace quillan
