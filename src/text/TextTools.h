#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small tools on the UTF-16 text of feeds and stories. They never fail: what they do not recognise
// they leave unchanged. HtmlToText.h and EscapeXml.h hold the others.
namespace quillan {

// Replaces character references in place, in one left-to-right pass: the reader's own table first
// (matched without regard to case, with its deliberate simplifications such as curly single quotes
// becoming the plain apostrophe), then decimal and hexadecimal references ("&#233;", "&#xE9;"),
// then the named references of HTML 5. Unknown or malformed references, and references to
// characters XML cannot carry, stay as written. Texts shorter than 4 characters are not examined.
void DecodeEntities(std::u16string& text);

// Removes white space (space, tab, line feed, vertical tab, form feed, carriage return) from both
// ends.
void TrimSpace(std::u16string& text);

// The value of an attribute of the first occurrence of a tag in an HTML fragment: the tag and the
// attribute are looked for lower-cased, then upper-cased, and the value is the text between the
// first two double quotes after the attribute's name within that tag. Nothing when the tag or the
// attribute is missing or the value is not double-quoted.
std::optional<std::u16string> FindHtmlAttribute(std::u16string_view tag, std::u16string_view attribute,
                                                std::u16string_view html);

} // namespace quillan
