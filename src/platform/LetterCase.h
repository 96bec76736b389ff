#pragma once

#include <string>
#include <string_view>

// Letter case in one place: the ASCII folding that file formats and protocols use for names they
// compare without case (element names, setting names, HTML attributes), and the wider folding of
// the common scripts that channel-list names are joined and sorted by.
namespace quillan {

char ToLowerAscii(char character);
char16_t ToLowerAscii(char16_t character);
char16_t ToUpperAscii(char16_t character);
std::u16string ToLowerAscii(std::u16string_view text);
std::u16string ToUpperAscii(std::u16string_view text);

// Equal when the texts differ at most in the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right);
bool EqualsIgnoringAsciiCase(std::u16string_view left, std::u16string_view right);
bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix);

// The lower-case form of one UTF-16 code unit: Basic Latin, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals map to their small letters; every other unit stays as it is.
char16_t ToLowerCodeUnit(char16_t unit);
std::u16string ToLowerCodeUnits(std::u16string_view text);

// Channel-list names: equal without regard to letter case, and ordered by the lower-cased code
// units (true when `left` sorts before `right`).
bool EqualsIgnoringLetterCase(std::u16string_view left, std::u16string_view right);
bool LessIgnoringLetterCase(std::u16string_view left, std::u16string_view right);

} // namespace quillan
