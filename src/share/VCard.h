#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// One person of the address book: the name to pick them by and their e-mail addresses in the order
// the card lists them.
struct Contact {
    std::u16string name;
    std::vector<std::u16string> addresses;

    bool operator==(const Contact&) const = default;
};

// Reads the vCards (versions 3.0 and 4.0) of one file: every BEGIN:VCARD ... END:VCARD block is a
// contact. Folded lines are unfolded, property names and groups are matched without case, and
// parameters are skipped. The name is FN, else the given and family names of N; the addresses are
// the EMAIL values, where one value may list several separated by ';'. Text is read as
// UTF-8; what is not a card (text outside a block, a block never closed) is skipped.
std::vector<Contact> ReadVCards(std::string_view text);

// The e-mail addresses of an address field: separated by ';', blanks around each skipped, empty
// ones dropped.
std::vector<std::u16string> SplitAddresses(std::u16string_view field);

} // namespace quillan
