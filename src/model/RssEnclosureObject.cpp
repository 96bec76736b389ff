/*
 * Builds and resets a story's attachment and reads its length from text.
 */
#include "model/RssEnclosureObject.h"

#include "text/NumberText.h"

namespace quillan {

RssEnclosureObject::RssEnclosureObject(std::u16string url, std::u16string_view lengthText,
                                       std::u16string type)
    : RssObject(std::move(url)), type_(std::move(type)) {
    SetLengthText(lengthText);
}

void RssEnclosureObject::Clear() {
    RssObject::Clear();
    type_.clear();
    length_ = 0;
}

std::u16string_view RssEnclosureObject::GetClassName() const {
    return u"RssEnclosureObject";
}

void RssEnclosureObject::SetLengthText(std::u16string_view text) {
    // An empty text gives length 0 without being parsed; the constructor also sends its length
    // text through here.
    length_ = text.empty() ? 0 : ReadUnsigned64(text);
}

} // namespace quillan
