#pragma once

#include "text/Timestamp.h"
#include "xml/XmlEventParser.h"

#include <cstdint>
#include <string>

namespace quillan {

// The base of every concrete reader: collects the character data since the most recent start tag,
// so that a reader's end-tag handling finds the element's plain-text content in GetText().
// Runs that Expat splits (at chunk boundaries, around references, in CDATA sections) are joined.
// Every concrete reader reports how far it got in the same two ways, so that the code that feeds
// documents (the channel loader, the requests) can hold any of them through this class.
class XmlTextParser : public XmlEventParser {
public:
    // XmlEventParser:
    bool Create() override;
    void Reset() override;

    // The records read so far (items of a feed, forecasts, channels), or for a reader with one
    // result 1 when it is present; read after every chunk to report progress.
    virtual uint32_t GetCount() const = 0;
    // The time the reader fills in; each reader says what it holds.
    virtual const Timestamp& GetTimestamp() const = 0;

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
