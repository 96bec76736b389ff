/*
 * Keeps only the character data since the latest start tag: Create switches the element and
 * character handlers on, Reset switches them off, and each start tag empties the text.
 */
#include "xml/XmlTextParser.h"

namespace quillan {

bool XmlTextParser::Create() {
    // Cleared before the base is created, so a failed Create still leaves no text from an earlier
    // document.
    text_.clear();
    if (!XmlEventParser::Create()) {
        return false;
    }
    EnableElementHandler(true);
    EnableCharacterDataHandler(true);
    return true;
}

void XmlTextParser::Reset() {
    XmlEventParser::Reset();
    text_.clear();
    EnableElementHandler(false);
    EnableCharacterDataHandler(false);
}

void XmlTextParser::OnStartElement(const char16_t*, const char16_t**) {
    text_.clear();
}

void XmlTextParser::OnEndElement(const char16_t*) {}

void XmlTextParser::OnCharacterData(const char16_t* text, int length) {
    if (length > 0) {
        text_.append(text, static_cast<size_t>(length));
    }
}

} // namespace quillan
