#pragma once

#include <string>
#include <string_view>

namespace quillan {

// Reduces an HTML fragment (a story's description) to plain text in place: the tags of paragraphs,
// links, images, headings, scripts, spans, divisions and the body are removed by their prefixes,
// then the listed inline and list tags are removed or become line breaks (CR LF after "</p>",
// "<br>", "<br/>", "<ul>", "</li>", "</ol>"), then any other tag of a known HTML element and any
// comment, and finally white space is trimmed from both ends. Only tags are removed, never the text
// between them. A text without '<' is left entirely unchanged. Takes time linear in the text's
// length however many tags it holds.
void HtmlToText(std::u16string& text);

// Whether the name (any case) is that of an HTML element, current or obsolete ("td", "font").
bool IsHtmlElementName(std::u16string_view name);

} // namespace quillan
