/*
 * Tests the address book: loading vCard files from a folder, picking that folder from settings or
 * the home directory, and choosing a contact's addresses by name, with the answer code and the
 * text left in the output address.
 */
#include "share/AddressBook.h"

#include "config/Settings.h"
#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// The extension matches in any letter case, so b.VCF counts and c.txt does not; files are read in
// name order and cards in file order.
TEST(AddressBookTest, ReadsEveryVcfFileOfTheFolderInNameOrder) {
    test::TemporaryDirectory folder;
    ASSERT_TRUE(WriteFileAtomically(folder.Path() + "b.VCF", "BEGIN:VCARD\nFN:Second\nEND:VCARD\n"));
    ASSERT_TRUE(
        WriteFileAtomically(folder.Path() + "a.vcf",
                            "BEGIN:VCARD\nFN:First\nEND:VCARD\nBEGIN:VCARD\nFN:Also first\nEND:VCARD\n"));
    ASSERT_TRUE(WriteFileAtomically(folder.Path() + "c.txt", "BEGIN:VCARD\nFN:Not a card file\nEND:VCARD\n"));
    const AddressBook book = AddressBook::LoadFolder(folder.Path());
    ASSERT_EQ(book.GetContacts().size(), 3u);
    EXPECT_EQ(book.GetContacts()[0].name, u"First");
    EXPECT_EQ(book.GetContacts()[1].name, u"Also first");
    EXPECT_EQ(book.GetContacts()[2].name, u"Second");
}

TEST(AddressBookTest, AMissingFolderHasNoContacts) {
    test::TemporaryDirectory folder;
    EXPECT_TRUE(AddressBook::LoadFolder(folder.Path() + "missing/").GetContacts().empty());
}

TEST(AddressBookTest, TheFolderIsTheSettingElseTheHomesContacts) {
    test::TemporaryDirectory home;
    Settings settings(home.Path());
    // Without a setting the folder is Contacts/ under the home; a set path gets a trailing slash.
    EXPECT_EQ(AddressBook::GetFolder(settings, home.Path()), home.Path() + "Contacts/");
    settings.SetContactsPathValue(u"/srv/cards");
    EXPECT_EQ(AddressBook::GetFolder(settings, home.Path()), "/srv/cards/");
}

// Each row names a contact to look for, the answer expected and what the output address must hold
// afterwards.
struct ChoiceCase {
    const char* description;
    const char16_t* name;
    ContactChoice expected;
    const char16_t* address;
};

const ChoiceCase kChoices[] = {
    {"a contact with one address", u"Ada Lovelace", kContactChosen, u"ada@example.org"},
    {"the name in other letter case", u"ada LOVELACE", kContactChosen, u"ada@example.org"},
    {"three addresses come joined, for the to-field to split", u"Team", kContactChosen,
     u"a@example.org; b@example.org; c@example.org"},
    {"an exact name wins over one in other letter case", u"Dup", kContactChosen, u"exact@example.org"},
    {"a contact without an address", u"No Mail", kContactWithoutEmail, u""},
    {"nobody of that name", u"Nobody", kContactCancelled, u""},
};

void PrintTo(const ChoiceCase& row, std::ostream* out) {
    *out << row.description;
}

class ChooseContactTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseContactTest, AnswersAsTheChooserDoes) {
    // DUP comes before Dup, so the exact-case match must be preferred over the first case-folded
    // one.
    const AddressBook book({{u"DUP", {u"folded@example.org"}},
                            {u"Ada Lovelace", {u"ada@example.org"}},
                            {u"Team", {u"a@example.org", u"b@example.org", u"c@example.org"}},
                            {u"Dup", {u"exact@example.org"}},
                            {u"No Mail", {}}});
    ContactByName chooser(book, GetParam().name);
    // Pre-filled so the rows show that the output is always overwritten, and emptied when no
    // address is chosen.
    std::u16string address = u"left over";
    EXPECT_EQ(chooser.ChooseContact(address), GetParam().expected) << GetParam().description;
    EXPECT_EQ(address, GetParam().address) << GetParam().description;
}

INSTANTIATE_TEST_SUITE_P(Choices, ChooseContactTest, testing::ValuesIn(kChoices));

TEST(ChooseContactTest, KeepsOnlyTheWholeAddressesThatFitTheBuffer) {
    // Each address is 606 characters, so the two joined do not fit; a cut address is never kept,
    // which leaves only the first whole one.
    const std::u16string longAddress(600, u'a');
    const Contact contact{u"Long", {longAddress + u"@x.org", longAddress + u"@y.org"}};
    std::u16string address;
    EXPECT_EQ(ChooseContact(&contact, address), kContactChosen);
    EXPECT_EQ(address, longAddress + u"@x.org");
}

} // namespace
} // namespace quillan
