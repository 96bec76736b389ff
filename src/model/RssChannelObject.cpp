/*
 * Resets a channel, writes its store-file line and keeps its read marks. WriteXml both serialises
 * and alters the channel: one that is off, fetching or queued loses its read marks and fetch time
 * before the line is built, and the stored-flags mask is applied to the object itself. The mark
 * methods keep unread_ in step with the bits of itemStates_, and SetItemCount resets both
 * together.
 */
#include "model/RssChannelObject.h"

#include "platform/Utf.h"
#include "text/DateTime.h"
#include "text/EscapeXml.h"

#include <algorithm>
#include <limits>

namespace quillan {

namespace {

// Flags a channel keeps in the store file: the view markers and working states are dropped.
constexpr uint32_t kStoredChannelFlagsMask = ~0x320C1u;

std::u16string Decimal(uint64_t value) {
    return ToUtf16(std::to_string(value));
}

// Each byte gives two lowercase digits, high nibble first: a byte 0x3C becomes "3c", so the text
// is twice as long as the byte count.
std::u16string HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

} // namespace

RssChannelObject::RssChannelObject(std::u16string title, std::u16string link, std::u16string desc,
                                   std::u16string auxText)
    : RssObject(std::move(title)), link_(std::move(link)), desc_(std::move(desc)),
      auxText_(std::move(auxText)) {}

RssChannelObject::RssChannelObject(const RssChannelObject& other) = default;

void RssChannelObject::Clear() {
    RssObject::Clear();
    id_ = 0;
    timestamp_ = Timestamp();
    fetchTime_ = Timestamp();
    channelText_.clear();
    link_.clear();
    desc_.clear();
    auxText_.clear();
    workValue_ = 0;
    itemStates_.Reset();
    unread_ = 0;
    favCount_ = 0;
    aideRssFid_ = 0;
}

std::u16string_view RssChannelObject::GetClassName() const {
    return u"RssChannelObject";
}

bool RssChannelObject::WriteXml(AtomicFile& file) {
    // A channel that is switched off or caught in the middle of work is stored without read states.
    const uint32_t flags = GetFlags();
    // SetItemCount(0) empties the marks and sets unread to 0, so such a channel is saved with
    // numItems 0 and an empty itemData.
    if ((flags & (ObjectFlags::kFetching | ObjectFlags::kQueued)) || !(flags & ObjectFlags::kSwitchedOn)) {
        GetFlags() |= ObjectFlags::kNotCounted;
        SetItemCount(0);
        fetchTime_ = Timestamp();
    }
    // The mask is applied to the object rather than to a copy, so the dropped bits stay cleared
    // after saving.
    SetFlags(GetFlags() & kStoredChannelFlagsMask);

    // The line carries no fetch time, channel text, aux text or work value; those fields are not
    // written here.
    std::u16string line = u"<channel id=\"" + Decimal(id_) + u"\" title=\"" + EscapeXml(GetName()) +
                          u"\" desc=\"" + EscapeXml(desc_) + u"\" link=\"" + EscapeXml(link_) +
                          u"\" timestamp=\"" + FormatStoreTime(timestamp_) + u"\" flags=\"" +
                          Decimal(GetFlags()) + u"\" favCount=\"" + Decimal(favCount_) + u"\" aideRssFid=\"" +
                          Decimal(aideRssFid_) + u"\" numItems=\"" + Decimal(itemStates_.GetBitCount()) +
                          u"\" itemData=\"" + HexBytes(itemStates_.GetBytes()) + u"\" unread=\"" +
                          Decimal(unread_) + u"\" />\r\n";
    return WriteText(file, line);
}

void RssChannelObject::SetLink(std::u16string link) {
    link_ = std::move(link);
}

void RssChannelObject::SetFetchTimeText(std::u16string_view text) {
    ParseStoreTime(text, fetchTime_);
}

void RssChannelObject::SetTimestampText(std::u16string_view text) {
    ParseStoreTime(text, timestamp_);
}

void RssChannelObject::SetTimestamp(Timestamp timestamp) {
    timestamp_ = timestamp;
}

void RssChannelObject::SetUnread(uint32_t count) {
    unread_ = count;
}

// Indices past the read marks (a story the marks were not sized for) are ignored rather than
// written outside them.
void RssChannelObject::MarkItemRead(uint32_t index) {
    // Skipping a bit that is already set keeps unread_ from being decremented twice for one story.
    if (index >= itemStates_.GetBitCount() || itemStates_.TestBit(index)) {
        return;
    }
    itemStates_.SetBit(index, true);
    --unread_;
}

void RssChannelObject::MarkAllRead() {
    for (uint8_t& byte : itemStates_.GetBytes()) {
        byte = 0xFF;
    }
    unread_ = 0;
}

// This mirrors MarkItemRead: a bit that is already clear, or an index out of range, leaves unread_
// unchanged.
void RssChannelObject::MarkItemUnread(uint32_t index) {
    if (index >= itemStates_.GetBitCount() || !itemStates_.TestBit(index)) {
        return;
    }
    itemStates_.SetBit(index, false);
    ++unread_;
}

// The count stops at the largest uint64_t value instead of wrapping to 0.
void RssChannelObject::IncrementFavCount() {
    if (favCount_ != std::numeric_limits<uint64_t>::max()) {
        ++favCount_;
    }
}

void RssChannelObject::SetFavCount(uint64_t value) {
    favCount_ = value;
}

void RssChannelObject::SetAideRssFid(uint64_t value) {
    aideRssFid_ = value;
}

void RssChannelObject::SetItemCount(uint32_t count) {
    // Example: a stored count of 2,000,000 becomes 1,048,576 marks, all cleared, with unread set
    // to that same count.
    count = std::min(count, kMaxItemCount);
    itemStates_.Resize(count);
    itemStates_.ClearAll();
    unread_ = count;
}

} // namespace quillan
