#pragma once

#include "feeds/FeedDocumentParser.h"

#include <string>

namespace quillan {

// Reads the maker's version file: a "versionInfo" element holding an "application" element whose
// "name" is "quillan" (in any letter case) and whose "version" and "location" say which version is
// offered and where its package is. It reads undeclared HTML entities and single-byte encodings as
// the feed readers do.
class VersionFileParser : public FeedDocumentParser {
public:
    static constexpr const char16_t* kInitialVersion = u"1.0.0";

    // XmlEventParser:
    void Reset() override;

    // XmlTextParser: 1 when the document named a valid offer, else 0.
    uint32_t GetCount() const override { return valid_ ? 1 : 0; }
    // The version file carries no time: always 0.
    const Timestamp& GetTimestamp() const override { return timestamp_; }

    bool IsValid() const { return valid_; }
    const std::u16string& GetVersion() const { return version_; }
    const std::u16string& GetLocation() const { return location_; }

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;

private:
    void ClearOffer();
    // Walks the attributes in order, keeping each known one; stops at the first that fails.
    void ReadApplication(const char16_t** attributes);

    std::u16string version_ = kInitialVersion;
    std::u16string location_;
    bool valid_ = false;
    Timestamp timestamp_;
};

} // namespace quillan
