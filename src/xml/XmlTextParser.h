#pragma once

#include "xml/XmlEventParser.h"

#include <string>

namespace quillan {

// The base of every concrete reader: collects the character data since the most recent start tag,
// so that a reader's end-tag handling finds the element's plain-text content in GetText().
// Runs that Expat splits (at chunk boundaries, around references, in CDATA sections) are joined.
class XmlTextParser : public XmlEventParser {
public:
    // XmlEventParser:
    bool Create() override;
    void Reset() override;

    const std::u16string& GetText() const { return text_; }

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;
    void OnCharacterData(const char16_t* text, int length) override;

    std::u16string& GetMutableText() { return text_; }

private:
    std::u16string text_;
};

} // namespace quillan
