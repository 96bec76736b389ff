/*
 * Table-driven tests of ReadVCards, which parses vCard text into Contacts, each with a name and
 * its e-mail addresses in file order, and of SplitAddresses, which splits a ';'-separated address
 * list. Each table row pairs an input text with the expected contacts, and PrintTo names the rows
 * by description.
 */
#include "share/VCard.h"

#include <gtest/gtest.h>

namespace quillan {

// Declared in quillan, the namespace of Contact, so gtest finds this overload by
// argument-dependent lookup.
void PrintTo(const Contact& contact, std::ostream* out) {
    *out << "{" << testing::PrintToString(contact.name) << ", " << testing::PrintToString(contact.addresses)
         << "}";
}

namespace {

struct VCardCase {
    const char* description;
    const char* text;
    // Compared as a whole vector, so the order of contacts and of their addresses both count.
    std::vector<Contact> expected;
};

// Property names match regardless of case, and a group prefix such as "work." is ignored. A folded
// line begins with a space or tab, and exactly that one character is dropped: "\r\n  Fourier"
// joins as " Fourier", while "fou\r\n\trier" joins as "fourier".
const VCardCase kCases[] = {
    {"a vCard 3.0 with CR LF line ends",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada "
     "Lovelace\r\nN:Lovelace;Ada;;;\r\nEMAIL;TYPE=INTERNET:ada@example.org\r\n"
     "END:VCARD\r\n",
     {{u"Ada Lovelace", {u"ada@example.org"}}}},
    {"a vCard 4.0 with LF alone, lower-case names and a group",
     "begin:vcard\nversion:4.0\nfn:Grace Hopper\nwork.email;type=work;pref=1:grace@navy.example\nend:vcard\n",
     {{u"Grace Hopper", {u"grace@navy.example"}}}},
    {"folded lines are joined, the blank of the fold dropped",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jean-Baptiste Joseph\r\n  "
     "Fourier\r\nEMAIL:jean-baptiste.fou\r\n\trier@example.fr\r\n"
     "END:VCARD\r\n",
     {{u"Jean-Baptiste Joseph Fourier", {u"jean-baptiste.fourier@example.fr"}}}},
    {"several cards in one file, each in order",
     "BEGIN:VCARD\nFN:One\nEMAIL:one@example.org\nEND:VCARD\nBEGIN:VCARD\nFN:Two\nEND:VCARD\n"
     "BEGIN:VCARD\nFN:Three\nEMAIL:three@example.org\nEMAIL:drei@example.de\nEND:VCARD\n",
     {{u"One", {u"one@example.org"}}, {u"Two", {}}, {u"Three", {u"three@example.org", u"drei@example.de"}}}},
    {"one EMAIL value with three addresses separated by ';'",
     "BEGIN:VCARD\nFN:Team\nEMAIL:a@example.org; b@example.org ;c@example.org\nEND:VCARD\n",
     {{u"Team", {u"a@example.org", u"b@example.org", u"c@example.org"}}}},
    {"without FN the name is the given and family names of N",
     "BEGIN:VCARD\nVERSION:3.0\nN:Curie;Marie;Salomea;Mme.;\nEMAIL:marie@example.fr\nEND:VCARD\n",
     {{u"Marie Curie", {u"marie@example.fr"}}}},
    {"escapes and UTF-8 in the name; a quoted parameter holding ':' and ';'",
     "BEGIN:VCARD\nFN:M\xC3\xBCller\\, J\xC3\xBCrgen\nEMAIL;LABEL=\"a:b;c\":juergen@example.de\nEND:VCARD\n",
     {{u"M\u00FCller, J\u00FCrgen", {u"juergen@example.de"}}}},
    {"text outside a card and a card never closed are skipped",
     "FN:Stray\nEMAIL:stray@example.org\nBEGIN:VCARD\nFN:Kept\nEND:VCARD\nBEGIN:VCARD\nFN:Unclosed\n",
     {{u"Kept", {}}}},
    {"a BEGIN inside an open card drops the open one",
     "BEGIN:VCARD\nFN:Broken\nBEGIN:VCARD\nFN:Whole\nEMAIL:whole@example.org\nEND:VCARD\n",
     {{u"Whole", {u"whole@example.org"}}}},
    {"an empty file", "", {}},
};

void PrintTo(const VCardCase& row, std::ostream* out) {
    *out << row.description;
}

class VCardTest : public testing::TestWithParam<VCardCase> {};

TEST_P(VCardTest, ReadsTheContactsOfTheFile) {
    // The row's description is repeated in any failure message.
    EXPECT_EQ(ReadVCards(GetParam().text), GetParam().expected) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(Cards, VCardTest, testing::ValuesIn(kCases));

TEST(SplitAddressesTest, SplitsAtSemicolonsAndSkipsBlanksAndEmptyParts) {
    // Each part is trimmed, and parts that are empty after trimming are left out.
    EXPECT_EQ(SplitAddresses(u" a@example.org ;; b@example.org;  "),
              (std::vector<std::u16string>{u"a@example.org", u"b@example.org"}));
    EXPECT_TRUE(SplitAddresses(u" ; ").empty());
}

} // namespace
} // namespace quillan
