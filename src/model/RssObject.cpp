/*
 * Keeps the state every reader object shares: a name, a flags word, a pointer to the tree node
 * that owns it, and the channel and unread totals of what lies below it. Copies carry the name,
 * flags and totals but not the node pointer. WriteXml emits the name and flags as two XML elements
 * through WriteText, which turns UTF-16 into UTF-8.
 */
#include "model/RssObject.h"

#include "platform/Files.h"
#include "platform/Utf.h"
#include "text/EscapeXml.h"
#include "text/NumberText.h"

namespace quillan {

RssObject::RssObject(std::u16string name) : name_(std::move(name)) {}

// A copy belongs to no tree node until one adopts it.
RssObject::RssObject(const RssObject& other)
    : name_(other.name_), flags_(other.flags_), channelTotal_(other.channelTotal_),
      unreadTotal_(other.unreadTotal_) {}

// Assignment leaves this object's tree node as it was, so an object held by a node stays tied to
// that node after taking another's values.
RssObject& RssObject::operator=(const RssObject& other) {
    name_ = other.name_;
    flags_ = other.flags_;
    channelTotal_ = other.channelTotal_;
    unreadTotal_ = other.unreadTotal_;
    return *this;
}

RssObject::~RssObject() = default;

void RssObject::SetFlagsText(std::u16string_view text) {
    flags_ = text.empty() ? 0 : ReadUnsigned32(text);
}

void RssObject::SetFlags(uint32_t flags) {
    flags_ = flags;
}

uint32_t& RssObject::GetFlags() {
    return flags_;
}

void RssObject::SetTreeNode(RssTreeNode* node) {
    treeNode_ = node;
}

RssTreeNode* RssObject::GetTreeNode() {
    return treeNode_;
}

void RssObject::SetTotals(uint32_t channels, uint32_t unread) {
    channelTotal_ = channels;
    unreadTotal_ = unread;
}

// The unread total goes in the high 32 bits: 3 channels and 5 unread give 0x0000000500000003.
uint64_t RssObject::GetTotals() const {
    return (static_cast<uint64_t>(unreadTotal_) << 32) | channelTotal_;
}

void RssObject::SetChannelTotal(uint32_t value) {
    channelTotal_ = value;
    unreadTotal_ = GetUnreadTotal();
}

uint32_t RssObject::GetChannelTotal() const {
    return channelTotal_;
}

void RssObject::SetUnreadTotal(uint32_t value) {
    unreadTotal_ = value;
    channelTotal_ = GetChannelTotal();
}

uint32_t RssObject::GetUnreadTotal() const {
    return unreadTotal_;
}

void RssObject::Clear() {
    name_.clear();
    flags_ = 0;
    treeNode_ = nullptr;
    channelTotal_ = 0;
    unreadTotal_ = 0;
}

std::u16string_view RssObject::GetClassName() const {
    return u"RssObject";
}

// The name is escaped for XML and the flags written in decimal; the && chain stops at the first
// failed write and leaves the later elements unwritten.
bool RssObject::WriteXml(AtomicFile& file) {
    return WriteText(file, u"<title>") && WriteText(file, EscapeXml(name_)) &&
           WriteText(file, u"</title>\r\n") &&
           WriteText(file, u"<flags>" + ToUtf16(std::to_string(flags_)) + u"</flags>\r\n");
}

bool WriteText(AtomicFile& file, std::u16string_view text) {
    return file.Write(ToUtf8(text));
}

} // namespace quillan
