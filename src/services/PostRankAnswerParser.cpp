/*
 * Gathers the answer to a feed-identifier lookup from parse events. A start tag of feed_id, link
 * or error opens a field. The next end tag, whatever its name, takes the trimmed text gathered so
 * far into that field and closes it. A results start tag clears the whole answer and an error
 * start tag clears found_, so only a feed_id read after both counts.
 */
#include "services/PostRankAnswerParser.h"

#include "text/TextTools.h"

#include <limits>
#include <string_view>

namespace quillan {

void PostRankAnswerParser::Reset() {
    FeedDocumentParser::Reset();
    ClearAnswer();
    field_ = Field::None;
}

void PostRankAnswerParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    FeedDocumentParser::OnStartElement(name, attributes);
    const std::u16string_view element(name);
    bool wantsText = true;
    if (element == u"results") {
        ClearAnswer();
        wantsText = false;
    } else if (element == u"feed_id") {
        field_ = Field::FeedId;
    } else if (element == u"link") {
        field_ = Field::Link;
    } else if (element == u"error") {
        field_ = Field::Error;
        // An error after a feed_id withdraws it; a feed_id after the error sets found_ again.
        found_ = false;
    } else {
        // Text inside a field's element still ends that field when its end tag comes.
        wantsText = field_ != Field::None;
    }
    EnterElement(wantsText);
}

void PostRankAnswerParser::OnEndElement(const char16_t* name) {
    if (field_ != Field::None) {
        TakeField();
    }
    LeaveElement();
    FeedDocumentParser::OnEndElement(name);
}

void PostRankAnswerParser::ClearAnswer() {
    found_ = false;
    feedId_ = 0;
    link_.clear();
    error_.clear();
}

void PostRankAnswerParser::TakeField() {
    std::u16string text = GetText();
    TrimSpace(text);
    switch (field_) {
    case Field::FeedId:
        // Text that is not plain decimal, such as "12a", leaves found_ and feedId_ as they were.
        if (const std::optional<uint64_t> feedId = ParseUnsignedDecimal(text)) {
            feedId_ = *feedId;
            found_ = true;
        }
        break;
    case Field::Link:
        link_ = std::move(text);
        break;
    case Field::Error:
        error_ = std::move(text);
        break;
    case Field::None:
        break;
    }
    field_ = Field::None;
}

std::optional<uint64_t> ParseUnsignedDecimal(std::u16string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        const uint64_t digit = unit - u'0';
        // The bound is checked before multiplying: with value 1844674407370955161, digit 5 still
        // fits and gives the 64-bit maximum, while digit 6 exceeds (max - 6) / 10 and answers
        // nothing.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace quillan
