/*
 * Reads decimal numbers from UTF-16 text by narrowing the text to ASCII and passing it to the C
 * library's strto* functions. The "nothing read" result becomes 0, and an out-of-range result
 * becomes the type's largest value.
 */
#include "text/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

namespace quillan {

namespace {

std::string Narrow(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(std::min<size_t>(text.size(), 64));
    // Only the first 64 units are kept, so a longer run of digits is cut short. Any non-ASCII unit
    // becomes '?', which ends the number at that point.
    for (size_t index = 0; index < text.size() && index < 64; ++index) {
        narrow += text[index] < 0x80 ? static_cast<char>(text[index]) : '?';
    }
    return narrow;
}

} // namespace

uint64_t ReadUnsigned64(std::u16string_view text) {
    const std::string narrow = Narrow(text);
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(narrow.c_str(), &end, 10);
    if (end == narrow.c_str()) {
        return 0;
    }
    if (errno == ERANGE) {
        return std::numeric_limits<uint64_t>::max();
    }
    return value;
}

uint32_t ReadUnsigned32(std::u16string_view text) {
    const std::string narrow = Narrow(text);
    errno = 0;
    char* end = nullptr;
    // The text is read as signed so that a minus sign can be checked. "-1" gives 4294967295
    // through the cast, and anything below -4294967295 saturates like a too-large value.
    const long long value = std::strtoll(narrow.c_str(), &end, 10);
    if (end == narrow.c_str()) {
        return 0;
    }
    if (errno == ERANGE || value > std::numeric_limits<uint32_t>::max() ||
        value < -static_cast<long long>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

float ReadFloat(std::u16string_view text) {
    const std::string narrow = Narrow(text);
    char* end = nullptr;
    const float value = std::strtof(narrow.c_str(), &end);
    return end == narrow.c_str() ? 0.0f : value;
}

} // namespace quillan
