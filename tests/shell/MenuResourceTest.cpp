/*
 * Checks the menu tables: the main menu tree and the per-view additions from GetViewMenuItems,
 * both flattened by Describe into one line of text and compared with literal strings. Describe
 * recurses into popups and notes a title only where it differs from CommandText of the command. A
 * last test gathers every text key these tables use and looks each one up in the shipped
 * Locale.xml.
 */
#include "shell/MenuResource.h"

#include "config/Locale.h"
#include "platform/DataDirectory.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quillan {
namespace {

// Entries as a line: command numbers, "-" for a separator, "[label: ...]" for a sub-popup, and
// "=m32774" or "=l50" after an item whose title is another menu-item text or a label.
std::string Describe(std::span<const MenuEntry> entries) {
    // Entries are joined by single spaces; popups nest their own Describe line inside brackets.
    std::string line;
    for (const MenuEntry& entry : entries) {
        if (!line.empty()) {
            line += ' ';
        }
        switch (entry.kind) {
        case MenuEntryKind::kSeparator:
            line += '-';
            break;
        case MenuEntryKind::kPopup:
            // A popup must be titled by a label; any other category fails the test but the line is
            // still built.
            EXPECT_EQ(entry.text.category, kLocaleLabels);
            line += "[" + std::to_string(entry.text.number) + ": " + Describe(entry.entries) + "]";
            break;
        case MenuEntryKind::kCommand:
            line += std::to_string(entry.command);
            // The default title of an item is CommandText(command), so only overridden titles
            // appear, marked "=l" for a label and "=m" for any other category.
            if (entry.text != CommandText(entry.command)) {
                line += entry.text.category == kLocaleLabels ? "=l" : "=m";
                line += std::to_string(entry.text.number);
            }
            break;
        }
    }
    return line;
}

// Exact order and nesting; moving, adding or dropping any entry changes the string.
TEST(MenuResourceTest, TheMenuHoldsThePlaceholderWithViewThirdAfterIt) {
    EXPECT_EQ(Describe(GetMainMenuEntries()),
              "32809 - [135: 32779 32784 32785 32786 32787 - 32798 32799] "
              "[134: [136: 32801 32802] [137: 32861 32858 32860]] "
              "[138: 32845 32832 - 32834 [139: 32839 32840 32841] [140: 32878 32881 32880 32879]] "
              "[141: 32843 32849 32804 32883 32891 32826 32808] - 32778 32772");
}

// Expected Describe lines for the three insertion lists that GetViewMenuItems returns for one view
// number.
struct ViewCase {
    int view;
    const char* atDummy;
    const char* atMenuTop;
    const char* atViewTop;
};

class ViewMenuItemsTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewMenuItemsTest, EachViewAddsItsItemsInOrder) {
    const ViewCase& row = GetParam();
    const ViewMenuItems items = GetViewMenuItems(row.view);
    EXPECT_EQ(Describe(items.atDummy), row.atDummy);
    EXPECT_EQ(Describe(items.atMenuTop), row.atMenuTop);
    EXPECT_EQ(Describe(items.atViewTop), row.atViewTop);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewMenuItemsTest,
    ::testing::Values(ViewCase{0, "32774", "", ""}, ViewCase{1, "32813 32814 32847 32821 32816", "", ""},
                      ViewCase{2, "32812 32811 32790 32889=m32774", "", "32864 32865 32866 32867 32868 -"},
                      ViewCase{3, "32817 32791=l50 32790", "[53: 32825 32831]", "32884 32885 -"},
                      ViewCase{4, "32829 32830 32827 32791=l50 [53: 32825 32831]", "",
                               "32851 32850 [65: 32852 32853 32857 32856] -"},
                      ViewCase{100, "32822", "", ""}, ViewCase{5, "", "", ""}, ViewCase{-1, "", "", ""}));

// Collects every text key of the entries.
void CollectTexts(std::span<const MenuEntry> entries, std::set<std::pair<unsigned, unsigned>>& texts) {
    // The set removes duplicate keys, so each text is looked up once however often the menus use
    // it.
    for (const MenuEntry& entry : entries) {
        if (entry.kind != MenuEntryKind::kSeparator) {
            texts.insert({entry.text.number, entry.text.category});
        }
        // Recursion reaches popups at any depth.
        CollectTexts(entry.entries, texts);
    }
}

TEST(MenuResourceTest, EveryTitleHasATextInTheShippedLocaleFile) {
    std::set<std::pair<unsigned, unsigned>> texts;
    CollectTexts(GetMainMenuEntries(), texts);
    // The same view numbers that the table above gives non-empty lists for.
    for (const int view : {0, 1, 2, 3, 4, 100}) {
        const ViewMenuItems items = GetViewMenuItems(view);
        CollectTexts(items.atDummy, texts);
        CollectTexts(items.atMenuTop, texts);
        CollectTexts(items.atViewTop, texts);
    }
    Locale locale;
    // Stops the test at once if the locale file is missing or language 0 cannot be selected, since
    // every lookup below would fail.
    ASSERT_TRUE(locale.Load(GetDataDirectory() + "Locale.xml"));
    ASSERT_TRUE(locale.SelectLanguage(0));
    for (const auto& [number, category] : texts) {
        std::u16string text;
        // A failure names the number and category that have no text.
        EXPECT_TRUE(locale.FindInFile(text, number, kGeneralDisplay, category, kLocaleNormal))
            << number << " in category " << category;
        // A key that is found but has empty text also fails.
        EXPECT_FALSE(text.empty()) << number;
    }
}

} // namespace
} // namespace quillan
