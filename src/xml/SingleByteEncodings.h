#pragma once

#include <array>
#include <string_view>

namespace quillan {

// The character of each byte value of a single-byte encoding: a Unicode code point, or -1 where
// the encoding leaves the byte undefined. This is the table Expat's unknown-encoding handler takes.
using SingleByteTable = std::array<int, 256>;

// Fills the table for one of the single-byte encodings feeds commonly declare besides the ones
// Expat knows: windows-1250 to windows-1258, ISO-8859-2 to ISO-8859-16 and KOI8-R/KOI8-U (names
// compared without regard to case). The table is built from the system's iconv. Returns false for
// any other name, or when iconv cannot convert from the encoding.
bool BuildSingleByteTable(std::u16string_view encodingName, SingleByteTable& table);

} // namespace quillan
