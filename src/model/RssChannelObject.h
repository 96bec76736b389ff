#pragma once

#include "model/BitArray.h"
#include "model/RssObject.h"
#include "text/Timestamp.h"

namespace quillan {

// A subscribed feed: its number (naming its content directory), address, texts, the read marks of
// the stories of its latest feed, and its counters.
class RssChannelObject : public RssObject {
public:
    RssChannelObject(std::u16string title = {}, std::u16string link = {}, std::u16string desc = {},
                     std::u16string auxText = {});
    RssChannelObject(const RssChannelObject& other);

    // RssObject:
    void Clear() override;
    std::u16string_view GetClassName() const override;
    bool WriteXml(AtomicFile& file) override;

    virtual void SetLink(std::u16string link);
    virtual void SetFetchTimeText(std::u16string_view text);
    virtual void SetTimestampText(std::u16string_view text);
    virtual void SetTimestamp(Timestamp timestamp);
    virtual void SetUnread(uint32_t count);
    virtual void MarkItemRead(uint32_t index);
    virtual void MarkAllRead();
    virtual void MarkItemUnread(uint32_t index);
    virtual void IncrementFavCount();
    virtual void SetFavCount(uint64_t value);
    virtual void SetAideRssFid(uint64_t value);

    // The most stories a channel keeps read marks for: far more than any feed holds. A larger count
    // comes only from a damaged store file, and honouring it would take half a gigabyte of marks and
    // several gigabytes to save them again.
    static constexpr uint32_t kMaxItemCount = 1u << 20;

    // Sizes the read marks for `count` stories (at most kMaxItemCount), all unread.
    void SetItemCount(uint32_t count);

    uint32_t GetId() const { return id_; }
    void SetId(uint32_t id) { id_ = id; }
    const std::u16string& GetLink() const { return link_; }
    const std::u16string& GetDesc() const { return desc_; }
    void SetDesc(std::u16string desc) { desc_ = std::move(desc); }
    const std::u16string& GetChannelText() const { return channelText_; }
    void SetChannelText(std::u16string text) { channelText_ = std::move(text); }
    Timestamp GetTimestamp() const { return timestamp_; }
    Timestamp GetFetchTime() const { return fetchTime_; }
    void SetFetchTime(Timestamp time) { fetchTime_ = time; }
    const std::u16string& GetAuxText() const { return auxText_; }
    uint32_t GetWorkValue() const { return workValue_; }
    void SetWorkValue(uint32_t value) { workValue_ = value; }
    const BitArray& GetItemStates() const { return itemStates_; }
    BitArray& GetItemStates() { return itemStates_; }
    uint32_t GetUnread() const { return unread_; }
    uint64_t GetFavCount() const { return favCount_; }
    uint64_t GetAideRssFid() const { return aideRssFid_; }

private:
    uint32_t id_ = 0;
    std::u16string link_;
    std::u16string desc_;
    std::u16string channelText_;
    Timestamp timestamp_;
    Timestamp fetchTime_;
    std::u16string auxText_;
    uint32_t workValue_ = 0;
    BitArray itemStates_;
    uint32_t unread_ = 0;
    uint64_t favCount_ = 0;
    uint64_t aideRssFid_ = 0;
};

} // namespace quillan
