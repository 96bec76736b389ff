#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillan {

class AtomicFile;
class RssTreeNode;

// Bits of the flags word shared by folders, channels and stories.
namespace ObjectFlags {
inline constexpr uint32_t kChannelListSelection = 0x1; // view marker, never stored
inline constexpr uint32_t kNotCounted = 0x2;           // the channel's unread count stays out of the totals
inline constexpr uint32_t kSwitchedOn = 0x20;
inline constexpr uint32_t kFetching = 0x40;
inline constexpr uint32_t kQueued = 0x80;
inline constexpr uint32_t kRootOrNews = 0x200;
inline constexpr uint32_t kMediaFolder = 0x800;
inline constexpr uint32_t kGuideFirstVisible = 0x2000;        // view marker, never stored
inline constexpr uint32_t kAudioCached = 0x8000;              // story: an audio enclosure is on disk
inline constexpr uint32_t kGuideSelection = 0x10000;          // folder, channel: view marker, never stored
inline constexpr uint32_t kImageCached = 0x10000;             // story: an image enclosure is on disk
inline constexpr uint32_t kChannelListFirstVisible = 0x20000; // view marker, never stored
} // namespace ObjectFlags

// A folder or the tree's root, and the base of every object the reader shows: a name, a flags
// word, the tree node that owns it, and the channel and unread totals of what lies beneath it.
class RssObject {
public:
    explicit RssObject(std::u16string name = {});
    RssObject(const RssObject& other);
    RssObject& operator=(const RssObject& other);
    virtual ~RssObject();

    virtual void SetFlagsText(std::u16string_view text);
    virtual void SetFlags(uint32_t flags);
    virtual uint32_t& GetFlags();
    uint32_t GetFlags() const { return flags_; }
    virtual void SetTreeNode(RssTreeNode* node);
    virtual RssTreeNode* GetTreeNode();
    const RssTreeNode* GetTreeNode() const { return treeNode_; }
    virtual void SetTotals(uint32_t channels, uint32_t unread);
    // Both totals as one value, the channel total in the low half.
    virtual uint64_t GetTotals() const;
    virtual void SetChannelTotal(uint32_t value);
    virtual uint32_t GetChannelTotal() const;
    virtual void SetUnreadTotal(uint32_t value);
    virtual uint32_t GetUnreadTotal() const;
    virtual void Clear();
    virtual std::u16string_view GetClassName() const;
    // Writes the object as XML to the file (UTF-8, CR LF); false as soon as a write fails. A channel
    // that is switched off or in the middle of work loses its read states and fetch time here.
    virtual bool WriteXml(AtomicFile& file);

    const std::u16string& GetName() const { return name_; }
    void SetName(std::u16string name) { name_ = std::move(name); }
    bool HasFlag(uint32_t bit) const { return (flags_ & bit) != 0; }

private:
    std::u16string name_;
    uint32_t flags_ = 0;
    RssTreeNode* treeNode_ = nullptr;
    uint32_t channelTotal_ = 0;
    uint32_t unreadTotal_ = 0;
};

// Writes UTF-16 text to the file as UTF-8.
bool WriteText(AtomicFile& file, std::u16string_view text);

} // namespace quillan
