// Fuzzes the vCard reader of the address book: cards, folded lines, groups, quoted parameters and
// escapes. The input is one .vcf file. Every address read is a whole one (not empty, no ';', no
// blank around it) that splits back out of the joined address field unchanged, and the contacts,
// written out again as cards, read back the same.
#include "share/VCard.h"

#include "platform/Utf.h"
#include "share/AddressBook.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string Escaped(std::u16string_view text) {
    std::string escaped;
    for (const char character : quillan::ToUtf8(text)) {
        if (character == '\\' || character == ',' || character == ';') {
            escaped.push_back('\\');
            escaped.push_back(character);
        } else if (character == '\n') {
            escaped += "\\n";
        } else {
            escaped.push_back(character);
        }
    }
    return escaped;
}

bool IsBlank(char16_t character) {
    return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<quillan::Contact> contacts = quillan::ReadVCards(text);

    std::string written;
    for (const quillan::Contact& contact : contacts) {
        written += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + Escaped(contact.name) + "\r\n";
        for (const std::u16string& address : contact.addresses) {
            if (address.empty() || address.find(u';') != std::u16string::npos || IsBlank(address.front()) ||
                IsBlank(address.back())) {
                std::abort();
            }
            written += "EMAIL:" + Escaped(address) + "\r\n";
        }
        written += "END:VCARD\r\n";

        std::u16string field;
        const quillan::ContactChoice choice = quillan::ChooseContact(&contact, field);
        if ((choice == quillan::kContactWithoutEmail) != field.empty() ||
            field.size() >= quillan::kContactAddressCapacity) {
            std::abort();
        }
        const std::vector<std::u16string> split = quillan::SplitAddresses(field);
        if (split.size() > contact.addresses.size() ||
            !std::equal(split.begin(), split.end(), contact.addresses.begin())) {
            std::abort();
        }
    }
    if (quillan::ReadVCards(written) != contacts) {
        std::abort();
    }
    return 0;
}
