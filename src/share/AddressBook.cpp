/*
 * Loads contacts from the card files of a folder, finds one by name, and turns a contact into the
 * address text of a share. LoadFolder reads the files in sorted path order, so which contact
 * FindByName matches first depends on the file names. ContactByName holds its book by reference,
 * so the book must outlive it.
 */
#include "share/AddressBook.h"

#include "config/Settings.h"
#include "platform/Files.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <algorithm>
#include <filesystem>

namespace quillan {

namespace {

// Address books are small; a file this large is not one.
constexpr uintmax_t kLargestCardFile = 16u << 20;

bool IsCardFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    // Only regular files of at most 16 << 20 = 16777216 bytes with a .vcf extension count; an
    // error while checking the entry rejects it.
    if (!entry.is_regular_file(error) || entry.file_size(error) > kLargestCardFile || error) {
        return false;
    }
    const std::string extension = entry.path().extension().string();
    return EqualsIgnoringAsciiCase(std::string_view(extension), std::string_view(".vcf"));
}

} // namespace

AddressBook AddressBook::LoadFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // An error opening or advancing the iterator ends the listing, so a missing folder yields no
    // contacts.
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        if (IsCardFile(*entries)) {
            files.push_back(entries->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Contact> contacts;
    for (const std::filesystem::path& file : files) {
        if (const std::optional<std::string> text = ReadWholeFile(file.string())) {
            for (Contact& contact : ReadVCards(*text)) {
                contacts.push_back(std::move(contact));
            }
        }
    }
    return AddressBook(std::move(contacts));
}

std::string AddressBook::GetFolder(const Settings& settings, const std::string& home) {
    std::string folder = ToUtf8(settings.GetContactsPathValue());
    if (folder.empty()) {
        return home + "Contacts/";
    }
    // The slash is added only when it is missing, so "a/b" and "a/b/" both give "a/b/".
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

const Contact* AddressBook::FindByName(std::u16string_view name) const {
    const auto exact = std::find_if(contacts_.begin(), contacts_.end(),
                                    [&](const Contact& contact) { return contact.name == name; });
    if (exact != contacts_.end()) {
        return &*exact;
    }
    const auto folded = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& contact) {
        return EqualsIgnoringLetterCase(contact.name, name);
    });
    return folded != contacts_.end() ? &*folded : nullptr;
}

ContactChoice ChooseContact(const Contact* contact, std::u16string& address) {
    address.clear();
    if (!contact) {
        return kContactCancelled;
    }
    for (const std::u16string& one : contact->addresses) {
        const size_t separator = address.empty() ? 0 : 2;
        // The test uses >= so the terminating zero still fits. With 1000 units held, 2 for the
        // separator and a 25-unit address make 1027, so the loop stops there and no later, shorter
        // address is tried.
        if (address.size() + separator + one.size() >= kContactAddressCapacity) {
            break;
        }
        if (separator) {
            address += u"; ";
        }
        address += one;
    }
    return address.empty() ? kContactWithoutEmail : kContactChosen;
}

ContactChoice ContactByName::ChooseContact(std::u16string& address) {
    return quillan::ChooseContact(book_.FindByName(name_), address);
}

} // namespace quillan
