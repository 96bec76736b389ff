/*
 * Holds the program's texts in a table sorted by number, looks one up by binary search and then
 * puts the maker's web address into it. LoadStringTableText finds the entry and hands its text to
 * InsertMakersWebAddress. That function reads the deployment settings' maker host only when the
 * text holds the {website} marker. InsertWebAddress does the substitution, keeping or dropping the
 * bracketed part around the marker.
 */
#include "config/StringTable.h"

#include "config/DeploymentSettings.h"
#include "platform/Utf.h"

#include <algorithm>
#include <array>

namespace quillan {

namespace {

// One text of the table; number is the key that the lookup compares.
struct TableEntry {
    unsigned number;
    std::u16string_view text;
};

// Sorted by number, for the binary search below.
constexpr std::array kTable = std::to_array<TableEntry>({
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
    {13, u"Unable to download new version of Quillan! You can retry this operation at a later date"
         u"[ or visit {website} for more information]."},
    {14, u"Home"},
    {15, u"News & RSS"},
    {16, u"Podcasts"},
    {17, u"Weather"},
    {18, u"Tomorrow"},
    {19, u"Forecasts"},
    {20, u"Jan"},
    {21, u"Feb"},
    {22, u"Mar"},
    {23, u"Apr"},
    {24, u"May"},
    {25, u"Jun"},
    {26, u"Jul"},
    {27, u"Aug"},
    {28, u"Sep"},
    {29, u"Oct"},
    {30, u"Nov"},
    {31, u"Dec"},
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
    {57, u"Get your own free copy of Quillan![ at {website}]"},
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
    {109, u"Sunday"},
    {110, u"Monday"},
    {111, u"Tuesday"},
    {112, u"Wednesday"},
    {113, u"Thursday"},
    {114, u"Friday"},
    {115, u"Saturday"},
    {116, u"Last week"},
    {117, u"Two weeks ago"},
    {118, u"Yesterday"},
    {119, u"Really old"},
    {120, u"AM"},
    {121, u"PM"},
    {122, u"Unknown"},
    {123, u"Empty"},
    {124, u"<No information available>"},
    {125, u"Sun"},
    {126, u"Mon"},
    {127, u"Tue"},
    {128, u"Wed"},
    {129, u"Thu"},
    {130, u"Fri"},
    {131, u"Sat"},
    {132, u"Unread"},
    {kTextMenu, u"Menu"},
    {kTextView, u"View"},
    {kTextGoTo, u"Go To"},
    {kTextSortOrder, u"Sort Order"},
    {kTextTextSize, u"Text Size"},
    {kTextPlayer, u"Player"},
    {kTextVolume, u"Volume"},
    {kTextSeek, u"Seek"},
    {kTextSettings, u"Settings"},
    {kTextCancel, u"Cancel"},
    {kTextWeatherNotSetUp, u"Weather forecasts are not set up for this installation of Quillan! "
                           u"(weather.host in deployment.conf)."},
    {kTextPostRankNotSetUp, u"PostRank filtering is not set up for this installation of Quillan! "
                            u"(postrank.host in deployment.conf)."},
    {kTextFeedSearchNotSetUp, u"Feed search is not set up for this installation of Quillan! "
                              u"(feed_search.base_address in deployment.conf)."},
    {kTextBookmarksNotSetUp, u"Bookmarking is not set up for this installation of Quillan! "
                             u"(bookmark.host in deployment.conf)."},
    {kTextUpdateCheckNotSetUp, u"The update check is not set up for this installation of Quillan! "
                               u"(maker.host in deployment.conf)."},
});

// Compile-time check of lower_bound's precondition: an entry added out of order fails to build.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const TableEntry& left, const TableEntry& right) {
                                 return left.number < right.number;
                             }));

// Stands for the address; only its first occurrence in a text is replaced.
constexpr std::u16string_view kMarker = u"{website}";

} // namespace

// Clears text first, so a miss leaves it empty; numbers without an entry, such as 8 or 70 to 102,
// return false.
bool LoadStringTableText(unsigned number, std::u16string& text) {
    text.clear();
    const auto found =
        std::lower_bound(kTable.begin(), kTable.end(), number,
                         [](const TableEntry& entry, unsigned key) { return entry.number < key; });
    // lower_bound gives the first entry not below number, which for 8 is entry 9, so the numbers
    // must be compared to tell a miss.
    if (found == kTable.end() || found->number != number) {
        return false;
    }
    text = InsertMakersWebAddress(found->text);
    return true;
}

std::u16string InsertMakersWebAddress(std::u16string_view text) {
    // Texts without the marker skip the deployment settings altogether.
    if (text.find(kMarker) == std::u16string_view::npos) {
        return std::u16string(text);
    }
    return InsertWebAddress(text, ToUtf16(DeploymentSettings::Current().GetMakerHost()));
}

std::u16string InsertWebAddress(std::u16string_view text, std::u16string_view address) {
    const auto marker = text.find(kMarker);
    if (marker == std::u16string_view::npos) {
        return std::u16string(text);
    }
    // The optional part around the marker, when there is one: the nearest '[' before it and the
    // nearest ']' after it.
    const auto open = text.rfind(u'[', marker);
    const auto close = text.find(u']', marker);
    // The part counts as bracketed only when the first ']' after the '[' is the one after the
    // marker, so in "[a] {website}]" the earlier '[' is not paired with the later ']'.
    const bool bracketed = open != std::u16string_view::npos && close != std::u16string_view::npos &&
                           text.find(u']', open) == close;
    std::u16string result;
    // Without an address the whole bracketed part goes: text 57, "Get your own free copy of
    // Quillan![ at {website}]", becomes "Get your own free copy of Quillan!".
    if (bracketed && address.empty()) {
        result.append(text.substr(0, open));
        result.append(text.substr(close + 1));
        return result;
    }
    // Without brackets the part is the whole text, so the address simply replaces the marker. With
    // brackets only the brackets are dropped: with address "A", text 57 gives "Get your own free
    // copy of Quillan! at A".
    const size_t partStart = bracketed ? open + 1 : 0;
    const size_t partEnd = bracketed ? close : text.size();
    result.append(text.substr(0, bracketed ? open : 0));
    result.append(text.substr(partStart, marker - partStart));
    result.append(address);
    // The text after the marker, up to the closing ']' or the end of the text.
    result.append(text.substr(marker + kMarker.size(), partEnd - marker - kMarker.size()));
    if (bracketed) {
        result.append(text.substr(close + 1));
    }
    return result;
}

} // namespace quillan
