#pragma once

#include "feeds/FeedDocumentParser.h"
#include "feeds/FeedElement.h"
#include "model/HeadlineTree.h"
#include "model/RssNewsObject.h"
#include "text/Timestamp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillan {

// Reads an RSS 2.0 or Atom document into stories: each item or entry becomes an RssNewsObject with
// its title, link, plain-text description, author, date, enclosures and PostRank value, placed in
// the headline tree by age as soon as its end tag is read. When given the channel's media
// directory, it marks stories whose audio or image is already downloaded there and attaches the
// cached inline image of a description. Undeclared HTML entities in the document are read as the
// characters they stand for.
class FeedParser : public FeedDocumentParser {
public:
    // The tree is emptied by the document's channel element and filled with its stories; it must
    // outlive the parser. mediaDirectory (UTF-8) may be empty: cached media are then not looked up.
    FeedParser(HeadlineTree& headlines, std::string mediaDirectory);

    // XmlEventParser:
    void Reset() override;

    // XmlTextParser:
    // Items completed so far.
    uint32_t GetCount() const override { return itemCount_; }
    // The latest "pubDate" or "updated" anywhere in the document; an unreadable one counts as the
    // time it was read.
    const Timestamp& GetTimestamp() const override { return newest_; }

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;

private:
    // Which item field the current element's text is for.
    enum class Field { None, Title, Description, Link, Date, Author, Enclosure, PostRank, PostRankColour };

    void StartChannel(bool atom);
    void StartItem();
    // The field of an element inside an item, reading the attributes of those that carry it there.
    void StartItemField(FeedElement element, const char16_t** attributes);
    bool WantsText(FeedElement element) const;
    void ReadLinkAttributes(const char16_t** attributes);
    void ReadEnclosure(const char16_t** attributes);
    void AttachInlineImage(const std::u16string& decodedHtml);
    // The collected text of the element that ends, for its field.
    std::u16string TakeText();
    void TakeField(std::u16string text);
    void PlaceItem();
    // The size of the downloaded copy of the URL in the media directory, if there is one.
    std::optional<uint64_t> FindCachedFile(std::u16string_view url) const;

    HeadlineTree& headlines_;
    std::string mediaDirectory_;
    Field field_ = Field::None;
    // The story being read; handed to the tree whole when its end tag is read.
    std::unique_ptr<RssNewsObject> item_ = std::make_unique<RssNewsObject>();
    bool inItem_ = false;
    // The story placed last, owned by the tree; null before the first of a document.
    const RssNewsObject* lastPlaced_ = nullptr;
    uint32_t itemCount_ = 0;
    Timestamp newest_;
    bool atom_ = false;
    // Atom: the author named at feed level, and the one that applies to the entry being read (its
    // own when it names one, else the feed's).
    std::u16string feedAuthor_;
    std::u16string currentAuthor_;
};

} // namespace quillan
