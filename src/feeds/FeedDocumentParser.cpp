/*
 * Filters each chunk for entities before the base parser sees it, and collects character data only
 * while some open element wants its text. Readers pair EnterElement and LeaveElement with every
 * start and end tag, so the flag stack mirrors the open elements and the counter equals the number
 * of true entries in it.
 */
#include "feeds/FeedDocumentParser.h"

#include "platform/LetterCase.h"
#include "text/TextTools.h"

namespace quillan {

bool FeedDocumentParser::Create() {
    if (!XmlTextParser::Create()) {
        return false;
    }
    // The rest of the document (white space between elements, guids, categories, content) never
    // reaches a handler: EnterElement switches collection on where a reader wants text.
    EnableCharacterDataHandler(false);
    return true;
}

void FeedDocumentParser::Reset() {
    XmlTextParser::Reset();
    entityFilter_.Reset();
    filtered_.clear();
    openElementsWantText_.clear();
    textWanted_ = 0;
}

bool FeedDocumentParser::Parse(const char* bytes, size_t count, bool isFinal) {
    filtered_.clear();
    // On the final chunk Finish writes into the same buffer, so its output is parsed before the
    // document closes.
    entityFilter_.Filter(std::string_view(bytes, count), filtered_);
    if (isFinal) {
        entityFilter_.Finish(filtered_);
    }
    return XmlTextParser::Parse(filtered_.data(), filtered_.size(), isFinal);
}

FeedDocumentParser::EnclosureAttributes
FeedDocumentParser::ReadEnclosureAttributes(const char16_t** attributes) {
    EnclosureAttributes enclosure;
    // Name, value pairs end at a null name; a repeated name keeps its last value.
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        std::u16string name = attributes[index];
        DecodeEntities(name);
        std::u16string value = attributes[index + 1];
        DecodeEntities(value);
        if (EqualsIgnoringAsciiCase(name, u"url")) {
            enclosure.url = std::move(value);
        } else if (EqualsIgnoringAsciiCase(name, u"type")) {
            enclosure.type = std::move(value);
        } else if (EqualsIgnoringAsciiCase(name, u"length")) {
            enclosure.length = std::move(value);
        }
    }
    return enclosure;
}

void FeedDocumentParser::EnterElement(bool wantsText) {
    openElementsWantText_.push_back(wantsText);
    // Only the step from zero to one turns collection on; nested wanting elements just raise the
    // count.
    if (wantsText && textWanted_++ == 0) {
        EnableCharacterDataHandler(true);
    }
}

void FeedDocumentParser::LeaveElement() {
    if (openElementsWantText_.empty()) {
        return;
    }
    // Only elements that raised the count lower it.
    if (openElementsWantText_.back() && --textWanted_ == 0) {
        EnableCharacterDataHandler(false);
    }
    openElementsWantText_.pop_back();
}

} // namespace quillan
