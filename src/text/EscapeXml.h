#pragma once

#include <string>
#include <string_view>

namespace quillan {

// A copy of the text with XML's five special characters written as entities, and tab, line feed and
// carriage return as character references, so that the result is always well-formed as element text
// or a quoted attribute value and reads back as the same text in either. Characters no XML document
// can hold (the other control characters; U+FFFE, U+FFFF) become U+FFFD.
std::u16string EscapeXml(std::u16string_view text);

} // namespace quillan
