/*
 * Tests a soft key bar placed in a plain window. The fixture records every command the bar reports
 * through its handler and attaches a one-item menu. Each test drives the bar through its setters,
 * mouse clicks, F1 and F2 key clicks and direct press calls. It then compares the recorded
 * commands, the button labels, the enabled states and whether the menu is visible.
 */
#include "ui/SoftKeyBar.h"

#include "shell/MenuCommands.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

class SoftKeyBarTest : public ::testing::Test {
protected:
    SoftKeyBarTest() {
        bar_.SetCommandHandler([this](uint32_t command) { commands_.push_back(command); });
        bar_.SetMenu(&menu_);
        menu_.addAction("Exit");
    }

    QWidget window_;
    // The bar is created with the window as its Qt parent, so the window deletes it. window_ must
    // stay declared above this member so that it exists when the bar is made.
    SoftKeyBar& bar_ = *new SoftKeyBar(&window_); // owned by the window
    QMenu menu_;
    std::vector<uint32_t> commands_;
};

TEST_F(SoftKeyBarTest, TheLeftSoftKeyIsRelabelledOnlyWhenItsTextDiffers) {
    EXPECT_EQ(bar_.GetFirstButtonCommand(), kCommandLeftSoftKey);
    EXPECT_TRUE(bar_.SetButtonText(kCommandLeftSoftKey, "Guide"));
    EXPECT_EQ(bar_.GetLeftButton().text(), "Guide");
    // Setting the same text again returns false, so the return value tells whether the label
    // really changed.
    EXPECT_FALSE(bar_.SetButtonText(kCommandLeftSoftKey, "Guide"));
    EXPECT_TRUE(bar_.SetButtonText(kCommandLeftSoftKey, "Refresh"));
    EXPECT_EQ(bar_.GetLeftButton().text(), "Refresh");
    // No button has another command.
    EXPECT_FALSE(bar_.SetButtonText(kCommandExit, "Exit"));
    EXPECT_EQ(bar_.GetLeftButton().text(), "Refresh");
    bar_.SetMenuButtonText("Menu");
    EXPECT_EQ(bar_.GetMenuButton().text(), "Menu");
}

TEST_F(SoftKeyBarTest, TheLeftSoftKeySendsItsCommandOnlyWhileEnabled) {
    QTest::mouseClick(&bar_.GetLeftButton(), Qt::LeftButton);
    EXPECT_TRUE(bar_.EnableButton(kCommandLeftSoftKey, false));
    EXPECT_FALSE(bar_.GetLeftButton().isEnabled());
    QTest::mouseClick(&bar_.GetLeftButton(), Qt::LeftButton);
    bar_.PressLeftSoftKey();
    EXPECT_FALSE(bar_.EnableButton(kCommandExit, true));
    EXPECT_FALSE(bar_.GetLeftButton().isEnabled());
    EXPECT_TRUE(bar_.EnableButton(kCommandLeftSoftKey, true));
    bar_.PressLeftSoftKey();
    // Only the first click and the final press count; the click and the press made while the
    // button was disabled add nothing.
    EXPECT_EQ(commands_, (std::vector<uint32_t>{kCommandLeftSoftKey, kCommandLeftSoftKey}));
}

TEST_F(SoftKeyBarTest, F1PressesTheLeftSoftKeyAndF2OpensTheMenu) {
    window_.show();
    window_.activateWindow();
    // The key clicks are sent to the window, so it is shown and must become active before they are
    // delivered; the test stops if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

    QTest::keyClick(&window_, Qt::Key_F1);
    EXPECT_EQ(commands_, std::vector<uint32_t>{kCommandLeftSoftKey});
    EXPECT_FALSE(menu_.isVisible());
    QTest::keyClick(&window_, Qt::Key_F2);
    EXPECT_TRUE(menu_.isVisible());
    menu_.hide();

    bar_.EnableMenuButton(false);
    // With the menu button disabled, a direct OpenMenu call leaves the menu hidden.
    bar_.OpenMenu();
    EXPECT_FALSE(menu_.isVisible());
}

} // namespace
} // namespace quillan
