#pragma once

#include <string>
#include <string_view>

// How channel-list names are compared and ordered: folders are joined when their names are equal
// without regard to case, and every level of the tree is sorted by the lower-cased names.
namespace quillan {

// The lower-case form of one UTF-16 code unit: Basic Latin, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals map to their small letters; every other unit stays as it is.
char16_t ToLowerCodeUnit(char16_t unit);

std::u16string ToLowerCodeUnits(std::u16string_view text);

bool EqualsIgnoringLetterCase(std::u16string_view left, std::u16string_view right);

// Orders by the lower-cased code units, ascending; true when `left` sorts before `right`.
bool LessIgnoringLetterCase(std::u16string_view left, std::u16string_view right);

} // namespace quillan
