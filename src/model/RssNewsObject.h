#pragma once

#include "model/RssEnclosureObject.h"
#include "model/RssObject.h"
#include "text/Timestamp.h"

#include <vector>

namespace quillan {

// One story of a feed: title (the name), link, plain text, author, date, attachments, its position
// in the feed (the index of its read mark) and its PostRank value with the colour shown for it.
class RssNewsObject : public RssObject {
public:
    RssNewsObject(std::u16string title = {}, std::u16string link = {}, std::u16string description = {});

    // RssObject:
    void Clear() override;
    std::u16string_view GetClassName() const override;

    virtual void SetDate(Timestamp date);
    // Reads an RFC 822 date; text that cannot be read dates the story now.
    virtual void SetDateText(std::u16string_view text);
    virtual void AddEnclosure(const RssEnclosureObject& enclosure);
    virtual void SetItemIndex(int32_t index);
    virtual bool HasAudio() const;
    virtual bool HasImage() const;
    virtual std::u16string GetAudioUrl() const;
    virtual std::u16string GetImageUrl() const;

    // Reads a PostRank value such as "8.5" (held as 85) and picks its colour; empty text gives 0 and
    // keeps the colour.
    void SetPostRankText(std::u16string_view text);

    const std::u16string& GetLink() const { return link_; }
    void SetLink(std::u16string link) { link_ = std::move(link); }
    const std::u16string& GetDescription() const { return description_; }
    void SetDescription(std::u16string description) { description_ = std::move(description); }
    const std::u16string& GetAuthor() const { return author_; }
    void SetAuthor(std::u16string author) { author_ = std::move(author); }
    Timestamp GetDate() const { return date_; }
    const std::vector<RssEnclosureObject>& GetEnclosures() const { return enclosures_; }
    int32_t GetItemIndex() const { return itemIndex_; }
    uint8_t GetPostRank() const { return postRank_; }
    uint32_t GetPostRankColour() const { return postRankColour_; }

private:
    std::u16string link_;
    std::u16string description_;
    std::u16string author_;
    Timestamp date_;
    std::vector<RssEnclosureObject> enclosures_;
    int32_t itemIndex_ = -1;
    uint8_t postRank_ = 0;
    uint32_t postRankColour_ = 0xFFFFFF;
};

} // namespace quillan
