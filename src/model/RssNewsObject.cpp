/*
 * Resets a story, parses its date and PostRank, and looks up its audio and image attachments. An
 * attachment is the first enclosure whose MIME type begins with the wanted kind. HasAudio and
 * HasImage also need the matching cached flag, but the URL getters do not.
 */
#include "model/RssNewsObject.h"

#include "text/DateTime.h"
#include "text/NumberText.h"

#include <cmath>

namespace quillan {

namespace {

// Only A to Z in the type are lowered, so the prefix must be lowercase ASCII: "Audio/mpeg" matches
// "audio", and so does "audiofile".
bool TypeBeginsWith(const std::u16string& type, std::u16string_view prefix) {
    if (type.size() < prefix.size()) {
        return false;
    }
    for (size_t index = 0; index < prefix.size(); ++index) {
        char16_t character = type[index];
        if (character >= u'A' && character <= u'Z') {
            character = static_cast<char16_t>(character - u'A' + u'a');
        }
        if (character != prefix[index]) {
            return false;
        }
    }
    return true;
}

const RssEnclosureObject* FindEnclosure(const std::vector<RssEnclosureObject>& enclosures,
                                        std::u16string_view typePrefix) {
    for (const auto& enclosure : enclosures) {
        if (TypeBeginsWith(enclosure.GetType(), typePrefix)) {
            return &enclosure;
        }
    }
    return nullptr;
}

struct RankColour {
    uint8_t minimumRank;
    uint32_t colour;
};

// Rows run from the highest minimum down; SetPostRankText takes the first row the rank reaches, so
// a rank of 70 gets the row for 60.
constexpr RankColour kRankColours[] = {
    {85, 0x2336EE}, {75, 0x2263F1}, {60, 0x2081F4}, {45, 0x5FB3FA}, {30, 0x7DCAFE}, {0, 0x9CF2FD},
};

} // namespace

RssNewsObject::RssNewsObject(std::u16string title, std::u16string link, std::u16string description)
    : RssObject(std::move(title)), link_(std::move(link)), description_(std::move(description)) {}

void RssNewsObject::Clear() {
    RssObject::Clear();
    link_.clear();
    description_.clear();
    author_.clear();
    date_ = Timestamp();
    enclosures_.clear();
    itemIndex_ = -1;
    postRank_ = 0;
    postRankColour_ = 0xFFFFFF;
}

std::u16string_view RssNewsObject::GetClassName() const {
    return u"RssNewsObject";
}

void RssNewsObject::SetDate(Timestamp date) {
    date_ = date;
}

void RssNewsObject::SetDateText(std::u16string_view text) {
    if (!ParseRfc822Date(text, date_)) {
        // A date that does not parse is taken as now, so with grouping Place puts the story in the
        // today group.
        date_ = GetNow();
    }
}

void RssNewsObject::AddEnclosure(const RssEnclosureObject& enclosure) {
    enclosures_.push_back(enclosure);
}

void RssNewsObject::SetItemIndex(int32_t index) {
    itemIndex_ = index;
}

bool RssNewsObject::HasAudio() const {
    return HasFlag(ObjectFlags::kAudioCached) && FindEnclosure(enclosures_, u"audio");
}

bool RssNewsObject::HasImage() const {
    return HasFlag(ObjectFlags::kImageCached) && FindEnclosure(enclosures_, u"image");
}

std::u16string RssNewsObject::GetAudioUrl() const {
    const auto* enclosure = FindEnclosure(enclosures_, u"audio");
    return enclosure ? enclosure->GetUrl() : std::u16string();
}

std::u16string RssNewsObject::GetImageUrl() const {
    const auto* enclosure = FindEnclosure(enclosures_, u"image");
    return enclosure ? enclosure->GetUrl() : std::u16string();
}

void RssNewsObject::SetPostRankText(std::u16string_view text) {
    // Empty text sets the rank to 0 but leaves the previous colour in place.
    if (text.empty()) {
        postRank_ = 0;
        return;
    }
    // Tenths of the value in single precision (so 0.7 gives 7), cut to the low eight bits; values
    // too large to convert count as 0.
    const float tenths = std::trunc(ReadFloat(text) * 10.0f);
    // The bound sits below the int64_t limit, so the conversion stays in range; NaN and infinity
    // also give 0.
    const bool representable = std::isfinite(tenths) && std::fabs(tenths) < 9.2e18f;
    // Example: "30" gives 300 tenths, and 300 & 0xFF is 44, which falls in the row for 30.
    postRank_ =
        representable ? static_cast<uint8_t>(static_cast<uint64_t>(static_cast<int64_t>(tenths)) & 0xFF) : 0;
    for (const auto& row : kRankColours) {
        if (postRank_ >= row.minimumRank) {
            postRankColour_ = row.colour;
            break;
        }
    }
}

} // namespace quillan
