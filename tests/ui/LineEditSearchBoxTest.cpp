/*
 * Tests the line-edit search box: typed text goes through its callback into the frame's search
 * text and on to the channel view's query, and the frame places the edit in the header, caps its
 * text at 63 characters and hides it on a view that cannot be searched.
 */
#include "ui/LineEditSearchBox.h"

#include "FrameFixture.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(LineEditSearchBoxTest, TypedTextReachesTheFrameAndTheSearchableView) {
    test::FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    QWidget window;
    window.resize(240, 320);
    // Every change to the edit's text is passed to the frame by this callback.
    LineEditSearchBox box(&window, [&frame](const std::u16string& text) { frame.SetSearchText(text); });
    // The frame decides when the box is shown and where it goes.
    frame.SetSearchBox(&box);
    window.show();
    frame.ShowView(MainFrame::kChannelView, false);
    frame.ToggleSearch();
    EXPECT_TRUE(box.GetEdit().isVisible());
    // QRect takes a width and a height; the frame's rectangle runs from 28 to 212 across and from
    // 4 to 20 down, giving 184 by 16.
    EXPECT_EQ(box.GetEdit().geometry(), QRect(28, 4, 184, 16));
    QTest::keyClicks(&box.GetEdit(), QStringLiteral("ferry"));
    EXPECT_EQ(frame.GetSearchText(), u"ferry");
    // views[2] is the fixture's channel view, the searchable view shown above.
    EXPECT_EQ(fixture.views[2]->queryText, u"ferry");
    // The box holds at most 63 characters.
    box.GetEdit().setText(QString(80, QLatin1Char('x')));
    // Setting 80 characters delivers only the first 63 to the frame.
    EXPECT_EQ(frame.GetSearchText().size(), 63u);
    frame.ShowView(MainFrame::kStoryView, false);
    // The story view cannot be searched, so the frame hides the box there.
    EXPECT_FALSE(box.GetEdit().isVisible());
}

} // namespace
} // namespace quillan
