#pragma once

#include "share/VCard.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillan {

class Settings;

// What ChooseContact answers.
enum ContactChoice : int {
    kContactChosen = 1,       // an address was given
    kContactCancelled = 0,    // nobody was chosen, or the chooser failed
    kContactWithoutEmail = -1 // the chosen contact has no e-mail address
};

// The longest address text a choice gives, in UTF-16 units, the terminating zero of the handheld's
// buffer counted.
inline constexpr size_t kContactAddressCapacity = 1024;

// The picker of a share's recipient: the GUI's chooser dialog, or the command line's --contact.
class ContactChooser {
public:
    virtual ~ContactChooser() = default;
    // Fills `address` (several separated by "; ") when a contact with an address was chosen.
    virtual ContactChoice ChooseContact(std::u16string& address) = 0;
};

// The contacts of the address book: every ".vcf" file (any letter case) directly in the folder, in
// the order of their names, each with its cards in file order. A missing folder has no contacts;
// an unreadable file is skipped.
class AddressBook {
public:
    AddressBook() = default;
    explicit AddressBook(std::vector<Contact> contacts) : contacts_(std::move(contacts)) {}

    static AddressBook LoadFolder(const std::string& folder);
    // The folder of the "ContactsPath" setting, or the home's Contacts/ when none is stored;
    // always ends with '/'.
    static std::string GetFolder(const Settings& settings, const std::string& home);

    const std::vector<Contact>& GetContacts() const { return contacts_; }
    // The contact of that name: the first with exactly that name, else the first whose name
    // differs only in letter case; null when there is none.
    const Contact* FindByName(std::u16string_view name) const;

private:
    std::vector<Contact> contacts_;
};

// A choice of one contact: its addresses joined by "; ", as many whole ones as fit the capacity.
// kContactWithoutEmail when it has none; kContactCancelled for no contact.
ContactChoice ChooseContact(const Contact* contact, std::u16string& address);

// The chooser of the command line: picks the contact of that name from the address book.
class ContactByName : public ContactChooser {
public:
    ContactByName(const AddressBook& book, std::u16string name) : book_(book), name_(std::move(name)) {}

    // ContactChooser:
    ContactChoice ChooseContact(std::u16string& address) override;

private:
    const AddressBook& book_;
    std::u16string name_;
};

} // namespace quillan
