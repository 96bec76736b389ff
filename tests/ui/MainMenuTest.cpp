/*
 * Checks MainMenu against a fake text source that turns each text key into a short title, so every
 * expected layout string spells out which keys appear and in what order. The fixture gives the
 * menu two callbacks: a command sink that records into commands_, and a state source that returns
 * state_. The tests read the result back through Describe, which flattens a popup into one line,
 * and SubPopup, which finds a named sub-popup. They cover the fresh layout, the view-specific
 * items that ShowViewItems swaps in, enabling and checking items when a popup opens, and the
 * commands that triggered actions report.
 */
#include "ui/MainMenu.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

// Titles that name their key: "m32772" for a menu-item text, "l135" for a label.
std::u16string FakeText(const MenuText& text) {
    const std::string name = (text.category == kLocaleLabels ? "l" : "m") + std::to_string(text.number);
    // The ASCII name is widened one char at a time into UTF-16, which works because it holds only
    // a letter and digits.
    return std::u16string(name.begin(), name.end());
}

// A popup's entries as titles: "-" for a separator, "[title]" for a sub-popup.
QString Describe(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            entries << "-";
        } else if (action->menu() != nullptr) {
            entries << "[" + action->text() + "]";
        } else {
            entries << action->text();
        }
    }
    // Entries are joined with single spaces in the menu's action order, so the expected strings
    // check order too. A sub-popup shows only as its bracketed title, never its contents.
    return entries.join(' ');
}

// Returns the first sub-popup whose title matches. When none does, it records a non-fatal failure
// and hands back an empty static menu, so the test keeps running and later checks just see no
// entries.
QMenu& SubPopup(const QMenu& menu, const QString& title) {
    for (const QAction* action : menu.actions()) {
        if (action->menu() != nullptr && action->text() == title) {
            return *action->menu();
        }
    }
    ADD_FAILURE() << "no sub-popup " << title.toStdString();
    static QMenu none;
    return none;
}

// The root as built has a leading item, a separator, the four sub-popups, another separator and
// two fixed items. The view switches below replace only the part before the first separator.
const QString kFreshMenu = "m32809 - [l135] [l134] [l138] [l141] - m32778 m32772";

class MainMenuTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so commands_ and state_ exist before menu_ takes
    // lambdas that capture this. menu_ is destroyed first.
    std::vector<uint32_t> commands_;
    MenuState state_;
    // The state lambda returns state_ by value on each call, so a change a test makes to state_
    // shows the next time the menu asks for it.
    MainMenu menu_{[this](uint32_t command) { commands_.push_back(command); }, [this] { return state_; },
                   FakeText};
};

TEST_F(MainMenuTest, TheMenuHoldsTheResourcesItemsWithTheirTexts) {
    EXPECT_EQ(menu_.GetMenu().title(), "l133");
    EXPECT_EQ(Describe(menu_.GetMenu()), kFreshMenu);
    EXPECT_EQ(Describe(SubPopup(menu_.GetMenu(), "l135")),
              "m32779 m32784 m32785 m32786 m32787 - m32798 m32799");
    const QMenu& view = SubPopup(menu_.GetMenu(), "l134");
    EXPECT_EQ(Describe(view), "[l136] [l137]");
    EXPECT_EQ(Describe(SubPopup(view, "l137")), "m32861 m32858 m32860");
    const QMenu& player = SubPopup(menu_.GetMenu(), "l138");
    EXPECT_EQ(Describe(player), "m32845 m32832 - m32834 [l139] [l140]");
    EXPECT_EQ(Describe(SubPopup(player, "l140")), "m32878 m32881 m32880 m32879");
    EXPECT_EQ(Describe(SubPopup(menu_.GetMenu(), "l141")),
              "m32843 m32849 m32804 m32883 m32891 m32826 m32808");
}

TEST_F(MainMenuTest, SwitchingViewsSwapsTheirItemsAndThePlaceholderComesBackAfter) {
    const QMenu& root = menu_.GetMenu();
    const QMenu& view = SubPopup(root, "l134");
    menu_.ShowViewItems(kMenuViewChannel);
    // Channel view puts four items ahead of the first separator. In the view popup it adds five
    // items and a separator ahead of the fixed [l136] [l137] pair.
    EXPECT_EQ(Describe(root), "m32812 m32811 m32790 m32774 - [l135] [l134] [l138] [l141] - m32778 m32772");
    EXPECT_EQ(Describe(view), "m32864 m32865 m32866 m32867 m32868 - [l136] [l137]");

    menu_.ShowViewItems(kMenuViewHeadline);
    // Headline view's leading part mixes a sub-popup, plain items and l50, an item titled with a
    // label text.
    EXPECT_EQ(Describe(root), "[l53] m32817 l50 m32790 - [l135] [l134] [l138] [l141] - m32778 m32772");
    EXPECT_EQ(Describe(SubPopup(root, "l53")), "m32825 m32831");
    EXPECT_EQ(Describe(view), "m32884 m32885 - [l136] [l137]");

    menu_.ShowViewItems(kMenuViewStory);
    EXPECT_EQ(Describe(root), "m32829 m32830 m32827 l50 [l53] - [l135] [l134] [l138] [l141] - m32778 m32772");
    EXPECT_EQ(Describe(view), "m32851 m32850 [l65] - [l136] [l137]");
    EXPECT_EQ(Describe(SubPopup(view, "l65")), "m32852 m32853 m32857 m32856");

    menu_.ShowViewItems(kMenuViewSearch);
    // Search view keeps one leading item and leaves the view popup with only its fixed pair.
    EXPECT_EQ(Describe(root), "m32822 - [l135] [l134] [l138] [l141] - m32778 m32772");
    EXPECT_EQ(Describe(view), "[l136] [l137]");

    // A view number without items of its own brings the placeholder back where it stood.
    menu_.ShowViewItems(7);
    EXPECT_EQ(Describe(root), kFreshMenu);
    // Home, unlike the number without items, replaces the placeholder with its own single item.
    menu_.ShowViewItems(kMenuViewHome);
    EXPECT_EQ(Describe(root), "m32774 - [l135] [l134] [l138] [l141] - m32778 m32772");
}

TEST_F(MainMenuTest, APopupThatOpensIsEnabledAndCheckedByTheState) {
    // The view is switched first so that the items whose state is checked below are in the root.
    menu_.ShowViewItems(kMenuViewHeadline);
    state_.view = kMenuViewHeadline;
    state_.canGoBack = true;
    state_.storySelected = true;
    state_.storyRead = true;
    state_.headlineOrder = 1;
    state_.searchOpen = true;

    QMenu& goTo = SubPopup(menu_.GetMenu(), "l135");
    // Opening a popup is what makes the menu read the state. Each hide() closes the popup before
    // the next one opens.
    goTo.popup(QPoint(0, 0));
    EXPECT_TRUE(menu_.FindAction(kCommandGoHeadline)->isChecked());
    EXPECT_FALSE(menu_.FindAction(kCommandGoHome)->isChecked());
    EXPECT_TRUE(menu_.FindAction(kCommandBack)->isEnabled());
    EXPECT_FALSE(menu_.FindAction(kCommandForward)->isEnabled());
    goTo.hide();

    menu_.GetMenu().popup(QPoint(0, 0));
    QAction& toggleRead = *menu_.FindAction(kCommandToggleRead);
    EXPECT_TRUE(toggleRead.isEnabled());
    // With storyRead true the read toggle gets the m32824 title. The unread state in the second
    // half gives it m32823.
    EXPECT_EQ(toggleRead.text(), "m32824");
    EXPECT_TRUE(menu_.FindAction(kCommandSearch)->isChecked());
    EXPECT_TRUE(menu_.FindAction(kCommandBrowse)->isEnabled());
    menu_.GetMenu().hide();

    QMenu& view = SubPopup(menu_.GetMenu(), "l134");
    view.popup(QPoint(0, 0));
    // headlineOrder 1 checks the rank item and 0 checks the date item, as the second half
    // confirms.
    EXPECT_TRUE(menu_.FindAction(kCommandOrderByRank)->isChecked());
    EXPECT_FALSE(menu_.FindAction(kCommandOrderByDate)->isChecked());
    view.hide();

    // The next opening follows the state as it is then.
    state_.view = kMenuViewGuide;
    state_.storySelected = false;
    state_.storyRead = false;
    state_.headlineOrder = 0;
    goTo.popup(QPoint(0, 0));
    EXPECT_TRUE(menu_.FindAction(kCommandGoGuide)->isChecked());
    EXPECT_FALSE(menu_.FindAction(kCommandGoHeadline)->isChecked());
    goTo.hide();
    menu_.GetMenu().popup(QPoint(0, 0));
    EXPECT_FALSE(toggleRead.isEnabled());
    EXPECT_EQ(toggleRead.text(), "m32823");
    EXPECT_FALSE(menu_.FindAction(kCommandBrowse)->isEnabled());
    menu_.GetMenu().hide();
    view.popup(QPoint(0, 0));
    EXPECT_TRUE(menu_.FindAction(kCommandOrderByDate)->isChecked());
    EXPECT_FALSE(menu_.FindAction(kCommandOrderByRank)->isChecked());
    view.hide();
}

TEST_F(MainMenuTest, AChosenItemReportsItsCommand) {
    menu_.ShowViewItems(kMenuViewChannel);
    // Each trigger goes through the command sink into commands_, in the order fired.
    menu_.FindAction(kCommandExit)->trigger();
    menu_.FindAction(kCommandDisplayMostRead)->trigger();
    // Titled like "Refresh All", it still sends its own command.
    menu_.FindAction(kCommandRefreshList)->trigger();
    menu_.ShowViewItems(kMenuViewStory);
    menu_.FindAction(kCommandBookmark)->trigger();
    menu_.FindAction(kCommandSpeedFast)->trigger();
    EXPECT_EQ(commands_, (std::vector<uint32_t>{kCommandExit, kCommandDisplayMostRead, kCommandRefreshList,
                                                kCommandBookmark, kCommandSpeedFast}));
    // After the Story switch the refresh item is out of the menu, so FindAction returns null for
    // it, as it does for kCommandDummy.
    EXPECT_EQ(menu_.FindAction(kCommandRefreshList), nullptr);
    EXPECT_EQ(menu_.FindAction(kCommandDummy), nullptr);
}

} // namespace
} // namespace quillan
