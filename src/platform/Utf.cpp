/*
 * Converts between UTF-8 and UTF-16, putting U+FFFD in place of every malformed sequence, lone
 * surrogate or out-of-range value instead of failing. ToUtf16 decodes each lead byte and its
 * continuation bytes into a code point and hands it to AppendCodePoint, which writes one unit or a
 * surrogate pair. ToUtf8 joins surrogate pairs into code points and encodes each through
 * AppendUtf8.
 */
#include "platform/Utf.h"

namespace quillan {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    // Example: U+00E9 takes the two-byte branch and gives 0xC3 0xA9.
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // From ToUtf8 no value above 0x10FFFF arrives here, so this lead byte is at most 0xF4.
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

void AppendCodePoint(std::u16string& text, char32_t codePoint) {
    // Values past 0x10FFFF and surrogate values have no UTF-16 form, so they become U+FFFD.
    if (codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
        codePoint = kReplacement;
    }
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D and its low ten
    // bits, 0x200, give 0xDE00.
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string result;
    // Each UTF-16 unit produced uses at least one input byte, so the byte count bounds the result
    // length.
    result.reserve(utf8.size());
    size_t index = 0;
    while (index < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[index]);
        if (lead < 0x80) {
            result += static_cast<char16_t>(lead);
            ++index;
            continue;
        }
        size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, codePoint = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codePoint = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codePoint = lead & 0x07, minimum = 0x10000;
        } else {
            // Continuation bytes and bytes 0xF8 and above cannot start a sequence; each becomes
            // one U+FFFD.
            result += static_cast<char16_t>(kReplacement);
            ++index;
            continue;
        }
        size_t consumed = 1;
        // Collection stops at the first byte that is not a continuation, which is left to start
        // the next sequence.
        while (consumed < length && index + consumed < utf8.size() &&
               (static_cast<unsigned char>(utf8[index + consumed]) & 0xC0) == 0x80) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[index + consumed]) & 0x3F);
            ++consumed;
        }
        index += consumed;
        // Rejects truncated sequences, overlong forms (0xC0 0x80 for zero falls below the minimum
        // of 0x80), values past 0x10FFFF and encoded surrogates; the bytes consumed give one
        // U+FFFD.
        if (consumed < length || codePoint < minimum || codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
            result += static_cast<char16_t>(kReplacement);
            continue;
        }
        AppendCodePoint(result, codePoint);
    }
    return result;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string result;
    result.reserve(utf16.size());
    for (size_t index = 0; index < utf16.size(); ++index) {
        char32_t unit = utf16[index];
        // A high surrogate joins only with a low one directly after it; any other surrogate is
        // replaced.
        if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < utf16.size() && utf16[index + 1] >= 0xDC00 &&
            utf16[index + 1] <= 0xDFFF) {
            // Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[index + 1] - 0xDC00);
            ++index;
        } else if (IsSurrogate(unit)) {
            unit = kReplacement;
        }
        AppendUtf8(result, unit);
    }
    return result;
}

} // namespace quillan
