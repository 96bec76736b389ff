#pragma once

#include <string>
#include <string_view>

// The program's own texts by number: the fallback of every locale lookup, and the only source of
// the window title and the message boxes' caption (text 1).
namespace quillan {

// Texts of the program's own numbering beyond the handheld's table: the titles of the menu's
// sub-popups, the dialogs' Cancel, and the messages for a service this installation has not set up.
enum StringTableText : unsigned {
    kTextTitle = 1,
    kTextClassName = 2,
    kTextMenu = 133,
    kTextView = 134,
    kTextGoTo = 135,
    kTextSortOrder = 136,
    kTextTextSize = 137,
    kTextPlayer = 138,
    kTextVolume = 139,
    kTextSeek = 140,
    kTextSettings = 141,
    kTextCancel = 142,
    kTextWeatherNotSetUp = 150,
    kTextPostRankNotSetUp = 151,
    kTextFeedSearchNotSetUp = 152,
    kTextBookmarksNotSetUp = 153,
    kTextUpdateCheckNotSetUp = 154,
};

// Fills `text` with the string-table text of that number, with the maker's web address of the
// deployment settings put in; false (and `text` empty) when the table has no such text.
bool LoadStringTableText(unsigned number, std::u16string& text);

// Puts the maker's web address into a text. The marker "{website}" stands for the address; a part
// of the text in square brackets that holds the marker is kept (without the brackets) when there is
// an address and left out when there is none. Texts without the marker come back unchanged.
std::u16string InsertWebAddress(std::u16string_view text, std::u16string_view address);

// InsertWebAddress with the maker's web site of the deployment settings, read only when the text
// holds the marker.
std::u16string InsertMakersWebAddress(std::u16string_view text);

} // namespace quillan
