#pragma once

#include "feeds/FeedDocumentParser.h"
#include "feeds/MediaRecord.h"
#include "feeds/StoryIdentity.h"
#include "text/Timestamp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillan {

// Reads a feed while it downloads, for what the refresh needs before the stories are shown: the
// number of items (or of forecasts in a weather answer), the newest date, the channel's
// description (or the weather city), and the media to fetch (audio and image enclosures and the
// inline images of descriptions), newest first. Undeclared HTML entities in the document are read
// as the characters they stand for.
class FeedScanParser : public FeedDocumentParser {
public:
    // XmlEventParser:
    void Reset() override;

    // XmlTextParser:
    // Items or forecasts completed so far.
    uint32_t GetCount() const override { return count_; }
    // The latest "pubDate" or "updated"; an unreadable one counts as the time it was read. A
    // weather answer starts it at the time it was read.
    const Timestamp& GetTimestamp() const override { return newest_; }
    // The media listed so far, newest first (records of the same date in no particular order).
    const std::vector<MediaRecord>& GetMediaList() const;
    // The channel's description as plain text, or the weather answer's city.
    const std::u16string& GetChannelText() const { return channelText_; }
    // One identity per record counted, in document order (a forecast has none).
    const std::vector<StoryIdentity>& GetStoryIdentities() const { return identities_; }

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;

private:
    void ReadEnclosure(const char16_t** attributes);
    void ReadLinkAttribute(const char16_t** attributes);
    void ReadInlineImage(const std::u16string& decodedHtml);
    void AppendRecord();
    // Forgets the count, the media, the channel text, and the record's date and url.
    void StartDocument();

    uint32_t count_ = 0;
    Timestamp newest_;
    // Fields not given by an enclosure keep the values of the last record: its date is that of the
    // item read most recently.
    MediaRecord record_;
    // Appended in document order and sorted only when read, so that a long feed costs one sort.
    mutable std::vector<MediaRecord> media_;
    mutable bool mediaSorted_ = true;
    std::u16string channelText_;
    bool atChannelLevel_ = false;
    // The link and title of the item being read, for its identity.
    std::u16string itemLink_;
    std::u16string itemTitle_;
    bool inItem_ = false;
    std::vector<StoryIdentity> identities_;
};

} // namespace quillan
