#pragma once

#include <string>
#include <string_view>

namespace quillan {

// A copy of the text with XML's five special characters written as entities, so that the result is
// always well-formed as element text or a quoted attribute value. Characters no XML document can
// hold (control characters other than tab, line feed and carriage return; U+FFFE, U+FFFF) become
// U+FFFD.
std::u16string EscapeXml(std::u16string_view text);

} // namespace quillan
