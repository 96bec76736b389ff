#pragma once

#include <string>
#include <string_view>

// Letter case in one place: the ASCII folding that file formats and protocols use for names they
// compare without case (element names, setting names, HTML attributes), and the wider folding of
// the common scripts that channel-list names are joined and sorted by.
namespace quillan {

// The ASCII foldings are inline: the parsers call them for every name and reference they read.
constexpr char ToLowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}
constexpr char16_t ToLowerAscii(char16_t character) {
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a')
                                                  : character;
}
constexpr char16_t ToUpperAscii(char16_t character) {
    return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - u'a' + u'A')
                                                  : character;
}
std::u16string ToLowerAscii(std::u16string_view text);
std::u16string ToUpperAscii(std::u16string_view text);

// Equal when the texts differ at most in the case of ASCII letters.
template <typename Character>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Character> left,
                                       std::basic_string_view<Character> right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (size_t index = 0; index < left.size(); ++index) {
        if (ToLowerAscii(left[index]) != ToLowerAscii(right[index])) {
            return false;
        }
    }
    return true;
}
constexpr bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    return EqualsIgnoringAsciiCase<char>(left, right);
}
constexpr bool EqualsIgnoringAsciiCase(std::u16string_view left, std::u16string_view right) {
    return EqualsIgnoringAsciiCase<char16_t>(left, right);
}
constexpr bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The lower-case form of one UTF-16 code unit: Basic Latin, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals map to their small letters; every other unit stays as it is.
char16_t ToLowerCodeUnit(char16_t unit);
std::u16string ToLowerCodeUnits(std::u16string_view text);

// Channel-list names: equal without regard to letter case, and ordered by the lower-cased code
// units (true when `left` sorts before `right`).
bool EqualsIgnoringLetterCase(std::u16string_view left, std::u16string_view right);
bool LessIgnoringLetterCase(std::u16string_view left, std::u16string_view right);

} // namespace quillan
