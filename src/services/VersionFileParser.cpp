/*
 * Turns the start tags of the version file into one offer. Each versionInfo or application element
 * clears the previous offer, and an application element then fills it from its attributes, so the
 * last application element read decides what IsValid, GetVersion and GetLocation report.
 */
#include "services/VersionFileParser.h"

#include "platform/LetterCase.h"

#include <string_view>

namespace quillan {

void VersionFileParser::Reset() {
    FeedDocumentParser::Reset();
    // Clearing after the base reset keeps a reused parser from reporting the offer of the document
    // it read before.
    ClearOffer();
}

void VersionFileParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    const std::u16string_view element(name);
    if (EqualsIgnoringAsciiCase(element, std::u16string_view(u"versionInfo"))) {
        ClearOffer();
    } else if (element == u"application") {
        ClearOffer();
        ReadApplication(attributes);
    }
}

void VersionFileParser::ClearOffer() {
    version_ = kInitialVersion;
    location_.clear();
    valid_ = false;
}

void VersionFileParser::ReadApplication(const char16_t** attributes) {
    bool hasName = false;
    bool hasVersion = false;
    bool hasLocation = false;
    // Attributes come as name, value pairs ended by a null name; an unknown name is passed over.
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        const std::u16string_view name(attributes[index]);
        const std::u16string_view value(attributes[index + 1]);
        if (name == u"name") {
            if (!EqualsIgnoringAsciiCase(value, std::u16string_view(u"quillan"))) {
                // An early return leaves valid_ false, as ClearOffer set it.
                return;
            }
            hasName = true;
        } else if (name == u"version") {
            if (value.empty()) {
                return;
            }
            version_ = value;
            hasVersion = true;
        } else if (name == u"location") {
            if (value.empty()) {
                return;
            }
            location_ = value;
            hasLocation = true;
        }
    }
    valid_ = hasName && hasVersion && hasLocation;
}

} // namespace quillan
