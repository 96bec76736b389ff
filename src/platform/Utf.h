#pragma once

#include <string>
#include <string_view>

// Conversions between UTF-8, used at the file and network edges, and UTF-16, the program's wide
// text. Malformed input (bad sequences, overlong forms, lone surrogates) becomes U+FFFD.
namespace quillan {

std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// Appends one code point to the UTF-16 text (values above U+10FFFF or surrogates become U+FFFD).
void AppendCodePoint(std::u16string& text, char32_t codePoint);

} // namespace quillan
