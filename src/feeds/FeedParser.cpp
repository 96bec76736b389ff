#include "feeds/FeedParser.h"

#include "feeds/CacheName.h"
#include "feeds/FeedElement.h"
#include "feeds/FeedText.h"
#include "model/RssObject.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"
#include "text/HtmlToText.h"
#include "text/TextTools.h"

#include <filesystem>
#include <system_error>

namespace quillan {

namespace {

// Texts of at least this many characters are taken from the collecting buffer instead of copied.
constexpr size_t kLongText = 65536;

// Entity-decoded and trimmed: the form in which the parser uses an element's text.
std::u16string Prepare(std::u16string text) {
    DecodeEntities(text);
    TrimSpace(text);
    return text;
}

} // namespace

FeedParser::FeedParser(HeadlineTree& headlines, std::string mediaDirectory)
    : headlines_(headlines), mediaDirectory_(std::move(mediaDirectory)) {
    if (!mediaDirectory_.empty() && mediaDirectory_.back() != '/') {
        mediaDirectory_.push_back('/');
    }
}

void FeedParser::Reset() {
    FeedDocumentParser::Reset();
    field_ = Field::None;
    inItem_ = false;
    item_->Clear();
    headlines_.Clear();
    lastPlaced_ = nullptr;
    itemCount_ = 0;
    atom_ = false;
    feedAuthor_.clear();
    currentAuthor_.clear();
    newest_ = Timestamp();
}

void FeedParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    const FeedElement element = ClassifyFeedElement(name);
    if (element == FeedElement::Channel || element == FeedElement::Feed) {
        StartChannel(element == FeedElement::Feed);
    } else if (element == FeedElement::Item || element == FeedElement::Entry) {
        StartItem();
    } else if (atom_ && element == FeedElement::Name) {
        field_ = Field::Author;
    } else if (inItem_) {
        StartItemField(element, attributes);
    }
    EnterElement(WantsText(element));
    XmlTextParser::OnStartElement(name, attributes);
}

void FeedParser::StartChannel(bool atom) {
    headlines_.Clear();
    lastPlaced_ = nullptr;
    item_->Clear();
    feedAuthor_.clear();
    currentAuthor_.clear();
    itemCount_ = 0;
    newest_ = Timestamp();
    atom_ = atom;
}

void FeedParser::StartItem() {
    item_->Clear();
    item_->SetItemIndex(int32_t(itemCount_));
    inItem_ = true;
    currentAuthor_ = feedAuthor_;
}

void FeedParser::StartItemField(FeedElement element, const char16_t** attributes) {
    switch (element) {
    case FeedElement::Title:
        field_ = Field::Title;
        break;
    case FeedElement::Link:
        field_ = Field::Link;
        ReadLinkAttributes(attributes);
        break;
    case FeedElement::PubDate:
    case FeedElement::Updated:
        field_ = Field::Date;
        break;
    case FeedElement::Description:
    case FeedElement::Summary:
        field_ = Field::Description;
        break;
    case FeedElement::Author:
        field_ = Field::Author;
        break;
    case FeedElement::PostRank:
        field_ = Field::PostRank;
        break;
    case FeedElement::PostRankColour:
        field_ = Field::PostRankColour;
        break;
    case FeedElement::Enclosure:
        field_ = Field::Enclosure;
        ReadEnclosure(attributes);
        break;
    default:
        break;
    }
}

bool FeedParser::WantsText(FeedElement element) const {
    // Dates count for the newest date wherever they stand, and descriptions are looked into for
    // cached inline images when there is a media directory.
    return field_ != Field::None || element == FeedElement::PubDate || element == FeedElement::Updated ||
           (!mediaDirectory_.empty() &&
            (element == FeedElement::Description || element == FeedElement::Summary));
}

void FeedParser::OnEndElement(const char16_t* name) {
    const FeedElement element = ClassifyFeedElement(name);
    if (element == FeedElement::PubDate || element == FeedElement::Updated) {
        const bool iso8601 = element == FeedElement::Updated;
        const Timestamp date = ReadFeedDate(GetText(), iso8601);
        newest_ = std::max(newest_, date);
        // The item's own date reads the entity-decoded text with the document's date form: when
        // that is the same text read the same way, the date just read is the item's.
        if (field_ == Field::Date && inItem_ && iso8601 == atom_ &&
            GetText().find(u'&') == std::u16string::npos) {
            item_->SetDate(date);
            field_ = Field::None;
        }
    }
    if ((element == FeedElement::Description || element == FeedElement::Summary) &&
        !mediaDirectory_.empty()) {
        std::u16string decoded = GetText();
        DecodeEntities(decoded);
        AttachInlineImage(decoded);
    }
    if (element == FeedElement::Item || element == FeedElement::Entry) {
        PlaceItem();
    } else if ((inItem_ || (atom_ && element == FeedElement::Name)) && field_ != Field::None) {
        TakeField(Prepare(TakeText()));
    }
    field_ = Field::None;
    LeaveElement();
    XmlTextParser::OnEndElement(name);
}

std::u16string FeedParser::TakeText() {
    // The text is read for the last time here. A long one is taken rather than copied, which halves
    // the memory a description of many megabytes needs; a short one is copied, so that the
    // collecting buffer keeps its room for the next element.
    std::u16string& text = GetMutableText();
    if (text.size() < kLongText) {
        return text;
    }
    std::u16string taken = std::move(text);
    text.clear();
    return taken;
}

void FeedParser::ReadLinkAttributes(const char16_t** attributes) {
    // Atom gives the link as an attribute; every link element of an entry overwrites the last.
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        if (EqualsIgnoringAsciiCase(attributes[index], u"href")) {
            item_->SetLink(attributes[index + 1]);
            field_ = Field::None;
        }
    }
}

void FeedParser::ReadEnclosure(const char16_t** attributes) {
    EnclosureAttributes enclosure = ReadEnclosureAttributes(attributes);
    std::u16string url = std::move(enclosure.url).value_or(u"");
    std::u16string type = std::move(enclosure.type).value_or(u"");
    const std::u16string lengthText = std::move(enclosure.length).value_or(u"");
    if (!mediaDirectory_.empty()) {
        if (StartsWithIgnoringAsciiCase(type, u"audio") && FindCachedFile(url)) {
            item_->GetFlags() |= ObjectFlags::kAudioCached;
        } else if (StartsWithIgnoringAsciiCase(type, u"image") && FindCachedFile(url)) {
            item_->GetFlags() |= ObjectFlags::kImageCached;
        }
    }
    item_->AddEnclosure(RssEnclosureObject(std::move(url), lengthText, std::move(type)));
}

void FeedParser::AttachInlineImage(const std::u16string& decodedHtml) {
    const std::optional<std::u16string> source = FindInlineImage(decodedHtml);
    if (!source) {
        return;
    }
    const std::optional<uint64_t> size = FindCachedFile(*source);
    if (!size) {
        return;
    }
    item_->GetFlags() |= ObjectFlags::kImageCached;
    item_->AddEnclosure(RssEnclosureObject(*source, ToUtf16(std::to_string(*size)), u"image/*"));
}

void FeedParser::TakeField(std::u16string text) {
    switch (field_) {
    case Field::Title:
        item_->SetName(std::move(text));
        break;
    case Field::Description:
        HtmlToText(text);
        // The story keeps the text for as long as the list shows it: give back what the markup took.
        text.shrink_to_fit();
        item_->SetDescription(std::move(text));
        break;
    case Field::Link:
        item_->SetLink(std::move(text));
        break;
    case Field::Date:
        item_->SetDate(ReadFeedDate(std::move(text), atom_));
        break;
    case Field::Author:
        if (!atom_) {
            item_->SetAuthor(std::move(text));
        } else if (inItem_) {
            currentAuthor_ = std::move(text);
        } else {
            feedAuthor_ = text;
            currentAuthor_ = std::move(text);
        }
        break;
    case Field::PostRank:
        item_->SetPostRankText(text);
        break;
    case Field::None:
    case Field::Enclosure:
    case Field::PostRankColour:
        break;
    }
}

void FeedParser::PlaceItem() {
    if (!inItem_ && lastPlaced_ != nullptr) {
        // The end tag of an item already placed (an entry nested in an entry): the item under
        // construction is still that one, so a copy of it, with its index, goes in again.
        *item_ = *lastPlaced_;
    }
    const int32_t index = item_->GetItemIndex();
    if (index < 0 || static_cast<uint32_t>(index) > itemCount_) {
        // An item begun before the document started over (a channel element inside it): it is
        // numbered as the next item, so that every story's index names one of the items counted.
        item_->SetItemIndex(static_cast<int32_t>(itemCount_));
    }
    if (atom_) {
        // The entry's own author when it names one anywhere, else the feed's.
        item_->SetAuthor(currentAuthor_);
    }
    lastPlaced_ = &headlines_.Place(std::move(item_), true);
    item_ = std::make_unique<RssNewsObject>();
    inItem_ = false;
    ++itemCount_;
}

std::optional<uint64_t> FeedParser::FindCachedFile(std::u16string_view url) const {
    std::u16string cacheName;
    if (!MakeCacheName(url, cacheName)) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path path = mediaDirectory_ + ToUtf8(cacheName);
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    return uint64_t(size);
}

} // namespace quillan
