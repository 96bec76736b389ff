/*
 * Builds the escaped copy in one pass over the UTF-16 units, appending an entity for each of the
 * five special characters and the unit itself otherwise.
 */
#include "parse/EscapeXml.h"

namespace quillan {

std::u16string EscapeXml(std::u16string_view text) {
    std::u16string escaped;
    // Entities only lengthen the text, so the input size is a floor: "a&b" grows from 3 units to
    // 7.
    escaped.reserve(text.size());
    for (const char16_t character : text) {
        switch (character) {
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'&':
            escaped += u"&amp;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        case u'\'':
            escaped += u"&apos;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

} // namespace quillan
