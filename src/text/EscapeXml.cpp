#include "text/EscapeXml.h"

namespace quillan {

namespace {

// Tab, line feed and carriage return are written as references before this is asked.
bool IsAllowedInXml(char16_t character) {
    return character >= 0x20 && character != 0xFFFE && character != 0xFFFF;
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
        // Line breaks and tabs as character references: an XML reader turns them into spaces in an
        // attribute value, and a carriage return into a line feed in element text.
        case u'\t':
            escaped += u"&#9;";
            break;
        case u'\n':
            escaped += u"&#10;";
            break;
        case u'\r':
            escaped += u"&#13;";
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
