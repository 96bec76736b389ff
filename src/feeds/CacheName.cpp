/*
 * Builds a media file name from a URL: the Tiger hash of its UTF-16 code units as hexadecimal
 * digits, plus the URL's extension when it has exactly three characters and holds no '/' or NUL.
 */
#include "feeds/CacheName.h"

#include "feeds/Tiger.h"

#include <vector>

namespace quillan {

namespace {

constexpr size_t kExtensionLength = 4; // the dot and three characters

bool IsFileNameSafe(std::u16string_view text) {
    // The explicit length 2 keeps the NUL in the set; a plain literal would end at it.
    return text.find_first_of(std::u16string_view(u"/\0", 2)) == std::u16string_view::npos;
}

} // namespace

bool MakeCacheName(std::u16string_view url, std::u16string& name) {
    name.clear();
    if (url.empty()) {
        return false;
    }
    std::vector<std::byte> bytes;
    bytes.reserve(url.size() * 2);
    for (const char16_t unit : url) {
        // Low byte first: u'A' (0x0041) becomes 0x41, 0x00.
        bytes.push_back(std::byte(unit & 0xFF));
        bytes.push_back(std::byte(unit >> 8));
    }
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    for (const uint64_t word : Tiger::Hash(bytes)) {
        // Sixteen digits per word, most significant first.
        for (int shift = 60; shift >= 0; shift -= 4) {
            name.push_back(kDigits[(word >> shift) & 0xF]);
        }
    }
    const size_t dot = url.rfind(u'.');
    // Exactly four characters from the last dot: "a.mp3" keeps ".mp3", while "a.jpeg" gets no
    // extension.
    if (dot != std::u16string_view::npos && url.size() - dot == kExtensionLength) {
        const std::u16string_view extension = url.substr(dot);
        if (IsFileNameSafe(extension)) {
            name.append(extension);
        }
    }
    return true;
}

} // namespace quillan
