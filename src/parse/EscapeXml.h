#pragma once

#include <string>
#include <string_view>

namespace quillan {

// A copy of the text with XML's five special characters written as entities, so that the result is
// always well-formed as element text or a quoted attribute value.
std::u16string EscapeXml(std::u16string_view text);

} // namespace quillan
