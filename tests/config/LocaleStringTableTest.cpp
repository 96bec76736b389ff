/*
 * Pins the built-in string table and InsertWebAddress. One test checks every number from 0 to 132
 * against a full expected map, and another checks that an empty maker host drops the bracketed
 * web-address parts. A third requires each of the program's named text constants to load as
 * non-empty text, and a table of cases pins the marker and bracket rules. The fixture resets the
 * process-wide DeploymentSettings after each test, because the loaded texts depend on its maker
 * host.
 */
#include "config/DeploymentSettings.h"
#include "config/StringTable.h"

#include <gtest/gtest.h>
#include <map>

namespace quillan {

namespace {

// The handheld's string table, every number and text.
std::map<unsigned, std::u16string> ExpectedTable() {
    // Numbers absent from the finished map must not load: 0, 8, 70 to 102 and 105 to 107, which is
    // 38 of the 133 numbers from 0 to 132.
    std::map<unsigned, std::u16string> table = {
        {1, u"Quillan!"},
        {2, u"QUILLAN"},
        {3, u"Failed to create menubar."},
        {4, u"Unable to create content path."},
        {5, u"News request system failed to start."},
        {6, u"Connection Manager was unable to establish a connection."},
        {7, u"A network error occurred."},
        {9, u"The request to the server failed."},
        {10, u"Support Quillan! by clicking these ads."},
        {11, u"A new version of Quillan! is available. Would you like to download & install it?"},
        {12, u"A new version will be installed the next time you run the Quillan!"},
        {13,
         u"Unable to download new version of Quillan! You can retry this operation at a later date or visit "
         u"www.example.org for more information."},
        {14, u"Home"},
        {15, u"News & RSS"},
        {16, u"Podcasts"},
        {17, u"Weather"},
        {18, u"Tomorrow"},
        {19, u"Forecasts"},
        {32, u"High"},
        {33, u"No items!"},
        {34, u"No matches!"},
        {35, u"Guide"},
        {36, u"Channels"},
        {37, u"Refresh"},
        {38, u"Refresh All"},
        {39, u"Mark All Read"},
        {40, u"Unsubscribe"},
        {41, u"Add Channel"},
        {42, u"Add Folder"},
        {43, u"Toggle On/Off"},
        {44, u"Delete"},
        {45, u"Unable to add folder!"},
        {46, u"Unable to add channel!"},
        {47, u"Root"},
        {48, u"Unable to import .opml file!"},
        {49, u"Done"},
        {50, u"Browse"},
        {51, u"Search"},
        {52, u"Details"},
        {53, u"Share"},
        {54, u"Unable to find and select contact!"},
        {55, u"Unable to open message store!"},
        {56, u"Sent by Quillan! for Windows Mobile"},
        {57, u"Get your own free copy of Quillan! at www.example.org"},
        {58, u"You will need to restart Quillan! for changes to take effect."},
        {59, u"Stop"},
        {60, u"This operation will delete all news & media content. Are you sure you want to proceed?"},
        {61, u"Unable to new create path!"},
        {62, u"Out of space!"},
        {63, u"Play"},
        {64, u"Pause"},
        {65, u"Speed"},
        {66, u"Font"},
        {67, u"Low"},
        {68, u"Days"},
        {69, u"Night"},
        {103, u"OK"},
        {104, u"Device"},
        {108, u"Today"},
        {116, u"Last week"},
        {117, u"Two weeks ago"},
        {118, u"Yesterday"},
        {119, u"Really old"},
        {120, u"AM"},
        {121, u"PM"},
        {122, u"Unknown"},
        {123, u"Empty"},
        {124, u"<No information available>"},
        {132, u"Unread"},
    };
    // Month abbreviations sit at 20 to 31, so Jan is 20 and Dec is 31.
    const char16_t* months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    for (unsigned index = 0; index < 12; ++index) {
        table[20 + index] = months[index];
    }
    // Full day names go to 109 to 115 and short ones to 125 to 131, both starting with Sunday.
    const char16_t* days[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                              u"Thursday", u"Friday", u"Saturday"};
    const char16_t* shortDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    for (unsigned index = 0; index < 7; ++index) {
        table[109 + index] = days[index];
        table[125 + index] = shortDays[index];
    }
    return table;
}

// SetCurrent replaces a process-wide setting, so TearDown puts the default back even when a test
// changed the maker host.
class StringTableTest : public testing::Test {
protected:
    void TearDown() override { DeploymentSettings::SetCurrent(DeploymentSettings()); }

    // Installs settings in which only the maker host is set.
    void SetMakerHost(const std::string& host) {
        DeploymentSettings settings;
        settings.SetMakerHost(host);
        DeploymentSettings::SetCurrent(settings);
    }
};

} // namespace

// Checks every number up to the last one in the map, so both extra and missing texts are caught.
TEST_F(StringTableTest, HoldsTheProgramsTextsAndNoOthersBelowItsOwnNumbers) {
    SetMakerHost("www.example.org");
    const auto expected = ExpectedTable();
    // Guards the expected map itself: 95 is the literal entries plus 12 months and 14 day names.
    ASSERT_EQ(expected.size(), 95u);
    for (unsigned number = 0; number <= 132; ++number) {
        // Starting from non-empty text shows that a miss clears the output, not just that it
        // leaves it alone.
        std::u16string text = u"stale";
        const bool found = LoadStringTableText(number, text);
        const auto wanted = expected.find(number);
        if (wanted == expected.end()) {
            EXPECT_FALSE(found) << number;
            EXPECT_TRUE(text.empty()) << number;
        } else {
            EXPECT_TRUE(found) << number;
            EXPECT_EQ(text, wanted->second) << number;
        }
    }
}

// With an empty host, a bracketed part holding the marker disappears along with its brackets. Text
// 13 loses its whole pointer clause, and text 57 ends at the program name with no trailing
// sentence.
TEST_F(StringTableTest, TextsWithoutAWebAddressLeaveOutTheirPointer) {
    SetMakerHost("");
    std::u16string text;
    ASSERT_TRUE(LoadStringTableText(13, text));
    EXPECT_EQ(text,
              u"Unable to download new version of Quillan! You can retry this operation at a later date.");
    ASSERT_TRUE(LoadStringTableText(57, text));
    EXPECT_EQ(text, u"Get your own free copy of Quillan!");
}

// Only checks that each named constant loads as non-empty text; the wording is not pinned.
TEST_F(StringTableTest, ProgramsOwnNumbersHoldMenuTitlesAndServiceMessages) {
    for (const unsigned number :
         {kTextMenu, kTextView, kTextGoTo, kTextSortOrder, kTextTextSize, kTextPlayer, kTextVolume, kTextSeek,
          kTextSettings, kTextCancel, kTextWeatherNotSetUp, kTextPostRankNotSetUp, kTextFeedSearchNotSetUp,
          kTextBookmarksNotSetUp, kTextUpdateCheckNotSetUp}) {
        std::u16string text;
        EXPECT_TRUE(LoadStringTableText(number, text)) << number;
        EXPECT_FALSE(text.empty()) << number;
    }
}

// The marker is replaced by the address wherever it stands. A bracket group containing the marker
// loses its brackets when there is an address and vanishes entirely when there is none. A bracket
// group without the marker is kept literally, brackets included. In the sixth case the removed
// group leaves two spaces behind.
TEST(InsertWebAddressTest, ReplacesTheMarkerAndDecidesTheBracketedPart) {
    struct Case {
        std::u16string text;
        std::u16string address;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"See {website}.", u"a.org", u"See a.org."},
        {u"See {website}.", u"", u"See ."},
        {u"Retry later[ or visit {website}].", u"a.org", u"Retry later or visit a.org."},
        {u"Retry later[ or visit {website}].", u"", u"Retry later."},
        {u"[{website}]", u"", u""},
        {u"[kept] and [{website}] end", u"", u"[kept] and  end"},
        {u"[kept] and {website} [other]", u"a.org", u"[kept] and a.org [other]"},
        {u"No marker [at all]", u"", u"No marker [at all]"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(InsertWebAddress(testCase.text, testCase.address), testCase.expected);
    }
}

} // namespace quillan
