#include "text/EscapeXml.h"

namespace quillan {

namespace {

bool IsAllowedInXml(char16_t character) {
    if (character < 0x20) {
        return character == u'\t' || character == u'\n' || character == u'\r';
    }
    return character != 0xFFFE && character != 0xFFFF;
}

} // namespace

std::u16string EscapeXml(std::u16string_view text) {
    std::u16string escaped;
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
            // Control characters and U+FFFE/U+FFFF cannot appear in an XML document in any form;
            // written as they are, they would make the whole file unreadable.
            escaped += IsAllowedInXml(character) ? character : u'\uFFFD';
        }
    }
    return escaped;
}

} // namespace quillan
