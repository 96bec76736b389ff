#pragma once

#include "feeds/FeedDocumentParser.h"
#include "text/Timestamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {

// Reads the PostRank service's answer to a feed-identifier lookup: a "results" element holding
// "feed_id" (the identifier in decimal), "link" and, when the service knows no such feed, "error".
// Undeclared HTML entities and single-byte encodings are read as in every feed document.
class PostRankAnswerParser : public FeedDocumentParser {
public:
    // XmlEventParser:
    void Reset() override;

    // XmlTextParser:
    // 1 once an identifier was read, else 0.
    uint32_t GetCount() const override { return found_ ? 1 : 0; }
    // Always none: the answer carries no time.
    const Timestamp& GetTimestamp() const override { return timestamp_; }

    // Whether a "feed_id" holding an unsigned 64-bit decimal number was read after the latest
    // "results" and "error" start tags.
    bool IsFound() const { return found_; }
    uint64_t GetFeedId() const { return feedId_; }
    const std::u16string& GetLink() const { return link_; }
    const std::u16string& GetError() const { return error_; }

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;

private:
    // The answer field whose element is open.
    enum class Field { None, FeedId, Link, Error };

    void ClearAnswer();
    // Takes the text of the element that ends (white space trimmed at both ends) into the field.
    void TakeField();

    bool found_ = false;
    uint64_t feedId_ = 0;
    std::u16string link_;
    std::u16string error_;
    Field field_ = Field::None;
    Timestamp timestamp_;
};

// The unsigned decimal number the text spells, digits only; nothing for any other text, an empty
// one, or a number beyond 64 bits.
std::optional<uint64_t> ParseUnsignedDecimal(std::u16string_view text);

} // namespace quillan
