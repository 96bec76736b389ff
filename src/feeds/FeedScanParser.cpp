/*
 * Scans a feed as it arrives: a channel, feed or forecasts element starts the document state over,
 * and an item or entry collects the link and title that form its identity. Attributes are read
 * from start tags and texts at end tags. Each closed item, entry or forecast adds to the count and
 * to the identity list in step. Media build up in one shared record, are appended in document
 * order, and are sorted newest first only when the list is asked for.
 */
#include "feeds/FeedScanParser.h"

#include "feeds/FeedElement.h"
#include "feeds/FeedText.h"
#include "platform/LetterCase.h"
#include "text/DateTime.h"
#include "text/HtmlToText.h"
#include "text/NumberText.h"
#include "text/TextTools.h"

#include <algorithm>

namespace quillan {

namespace {

// Case-sensitive; substr clamps, so a text shorter than the prefix just fails to match. It is used
// on types already lowered.
bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The element's text, entity-decoded, trimmed and reduced from HTML to plain text.
std::u16string PlainText(std::u16string text) {
    DecodeEntities(text);
    TrimSpace(text);
    HtmlToText(text);
    return text;
}

} // namespace

void FeedScanParser::Reset() {
    FeedDocumentParser::Reset();
    count_ = 0;
    newest_ = Timestamp();
    media_.clear();
    mediaSorted_ = true;
    channelText_.clear();
    atChannelLevel_ = false;
    identities_.clear();
    inItem_ = false;
}

const std::vector<MediaRecord>& FeedScanParser::GetMediaList() const {
    if (!mediaSorted_) {
        // Stable and descending: dates 5, 3, 7 appended come back 7, 5, 3, and equal dates keep
        // document order.
        std::stable_sort(media_.begin(), media_.end(), [](const MediaRecord& left, const MediaRecord& right) {
            return left.date > right.date;
        });
        mediaSorted_ = true;
    }
    return media_;
}

// Leaves the newest date and the channel-level flag to the caller; only a forecasts element
// restarts the newest date.
void FeedScanParser::StartDocument() {
    count_ = 0;
    media_.clear();
    mediaSorted_ = true;
    record_.date = Timestamp();
    record_.url.clear();
    channelText_.clear();
    identities_.clear();
    inItem_ = false;
}

void FeedScanParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    const FeedElement element = ClassifyFeedElement(name);
    switch (element) {
    case FeedElement::Forecasts:
        StartDocument();
        atChannelLevel_ = false;
        newest_ = GetNow();
        break;
    case FeedElement::Channel:
        StartDocument();
        atChannelLevel_ = true;
        break;
    case FeedElement::Feed:
        StartDocument();
        atChannelLevel_ = false;
        break;
    case FeedElement::Item:
    case FeedElement::Entry:
        // An item ends channel level, so its description is never taken for the channel's.
        atChannelLevel_ = false;
        inItem_ = true;
        itemLink_.clear();
        itemTitle_.clear();
        break;
    case FeedElement::Enclosure:
        ReadEnclosure(attributes);
        break;
    case FeedElement::Link:
        ReadLinkAttribute(attributes);
        break;
    default:
        break;
    }
    // Character data is collected only inside the elements whose text is read.
    const bool wantsText = element == FeedElement::Description || element == FeedElement::Summary ||
                           element == FeedElement::PubDate || element == FeedElement::Updated ||
                           element == FeedElement::City ||
                           (inItem_ && (element == FeedElement::Link || element == FeedElement::Title));
    EnterElement(wantsText);
    XmlTextParser::OnStartElement(name, attributes);
}

void FeedScanParser::OnEndElement(const char16_t* name) {
    const FeedElement element = ClassifyFeedElement(name);
    switch (element) {
    case FeedElement::Forecast:
        // A forecast still gets an identity entry, so the identity list stays one per counted
        // record.
        ++count_;
        identities_.push_back(kNoStoryIdentity);
        break;
    case FeedElement::Item:
    case FeedElement::Entry:
        ++count_;
        identities_.push_back(MakeStoryIdentity(itemLink_, itemTitle_));
        inItem_ = false;
        break;
    case FeedElement::Link:
        // An empty text, as from an Atom link given by href, keeps the address read from the start
        // tag.
        if (inItem_ && !GetText().empty()) {
            itemLink_ = GetText();
        }
        break;
    case FeedElement::Title:
        if (inItem_) {
            itemTitle_ = GetText();
        }
        break;
    case FeedElement::City:
        channelText_ = PlainText(GetText());
        break;
    case FeedElement::Channel:
    case FeedElement::Feed:
        atChannelLevel_ = false;
        break;
    case FeedElement::Description:
    case FeedElement::Summary: {
        std::u16string decoded = GetText();
        DecodeEntities(decoded);
        // Only the first RSS description at channel level becomes the channel text; clearing the
        // flag keeps later ones from replacing it.
        if (atChannelLevel_ && element == FeedElement::Description) {
            channelText_ = PlainText(GetText());
            atChannelLevel_ = false;
        }
        ReadInlineImage(decoded);
        break;
    }
    case FeedElement::PubDate:
        // Only an RSS date becomes the record's date, so enclosures after a pubDate carry it; an
        // Atom date only raises the newest.
        record_.date = ReadFeedDate(GetText(), false);
        newest_ = std::max(newest_, record_.date);
        break;
    case FeedElement::Updated:
        newest_ = std::max(newest_, ReadFeedDate(GetText(), true));
        break;
    default:
        break;
    }
    LeaveElement();
    XmlTextParser::OnEndElement(name);
}

void FeedScanParser::ReadEnclosure(const char16_t** attributes) {
    EnclosureAttributes enclosure = ReadEnclosureAttributes(attributes);
    if (enclosure.url) {
        record_.url = std::move(*enclosure.url);
    }
    if (enclosure.length) {
        const std::u16string& length = *enclosure.length;
        // Empty or negative lengths, such as "-1", read as 0.
        record_.length = length.empty() || length.front() == u'-' ? 0 : ReadUnsigned64(length);
    }
    // Only audio and images are fetched with a feed.
    if (enclosure.type) {
        // Lowered first, so "Audio/MPEG" matches and is stored as "audio/mpeg"; any other type is
        // not appended, though the url and length above were still overwritten.
        std::u16string type = ToLowerAscii(*enclosure.type);
        if (StartsWith(type, u"audio") || StartsWith(type, u"image")) {
            record_.type = std::move(type);
            AppendRecord();
        }
    }
}

void FeedScanParser::ReadLinkAttribute(const char16_t** attributes) {
    // Atom names the link in an attribute; the last link element of an entry wins.
    for (size_t index = 0; inItem_ && attributes[index] != nullptr; index += 2) {
        if (EqualsIgnoringAsciiCase(attributes[index], u"href")) {
            itemLink_ = attributes[index + 1];
        }
    }
}

void FeedScanParser::ReadInlineImage(const std::u16string& decodedHtml) {
    std::optional<std::u16string> source = FindInlineImage(decodedHtml);
    if (!source) {
        return;
    }
    record_.url = std::move(*source);
    record_.type = u"image/*";
    // An inline image is dated when read, not by its item, and has no length.
    record_.date = GetNow();
    record_.length = 0;
    AppendRecord();
}

void FeedScanParser::AppendRecord() {
    // Only a record newer than the last one breaks the order; equal or older dates keep the list
    // sorted.
    if (!media_.empty() && media_.back().date < record_.date) {
        mediaSorted_ = false;
    }
    media_.push_back(record_);
}

} // namespace quillan
