/*
 * Builds the channel tree from start- and end-element events of the store file. A stack of open
 * folders decides where each folder or channel node is attached. A channel is filled from its
 * attributes, attached under the current target, recorded in the channel list and counted into
 * that folder's totals. Closing a folder adds its totals to its parent's. channelData must open
 * first, because it puts the root on the stack; until then, every folder and channel has nowhere
 * to go.
 */
#include "model/ChannelStoreLoader.h"

#include "model/RssChannelObject.h"
#include "model/RssTree.h"
#include "platform/LetterCase.h"
#include "text/NumberText.h"
#include "text/TextTools.h"

#include <memory>
#include <new>

namespace quillan {

namespace {

// Returns -1 for any other character, which ReadItemData uses to reject a pair.
int HexDigitValue(char16_t character) {
    if (character >= u'0' && character <= u'9') {
        return character - u'0';
    }
    if (character >= u'a' && character <= u'f') {
        return character - u'a' + 10;
    }
    if (character >= u'A' && character <= u'F') {
        return character - u'A' + 10;
    }
    return -1;
}

// Fills the read marks, sized by "numItems" beforehand, from two hexadecimal digits per byte. A
// pair that is not hexadecimal, or missing because the value is short, gives 0.
void ReadItemData(std::u16string_view value, RssChannelObject& channel) {
    // Only as many bytes as the read marks already hold are written; any further digits in the
    // value are ignored.
    auto bytes = channel.GetItemStates().GetBytes();
    for (size_t index = 0; index < bytes.size(); ++index) {
        const size_t position = index * 2;
        int high = -1;
        int low = -1;
        // Both digits must exist. For "A3F", byte 0 comes from "A3", but byte 1 would need
        // positions 2 and 3, so it gets 0.
        if (position + 1 < value.size()) {
            high = HexDigitValue(value[position]);
            low = HexDigitValue(value[position + 1]);
        }
        // For example, 'A' and '3' give 10 << 4 | 3 = 0xA3.
        bytes[index] = high < 0 || low < 0 ? 0 : static_cast<uint8_t>(high << 4 | low);
    }
}

// The attributes a channel element may carry, told apart by their first letter before the whole
// name is compared: a large store file has eleven attributes on each of thousands of lines.
enum class ChannelAttribute {
    Id,
    Title,
    Desc,
    Flags,
    Timestamp,
    Link,
    Unread,
    NumItems,
    ItemData,
    FavCount,
    AideRssFid,
    Other
};

// An empty name is Other. Otherwise the first table entry with the same first letter, the same
// length and an ASCII case-insensitive equal name wins.
ChannelAttribute ClassifyChannelAttribute(std::u16string_view name) {
    struct Candidate {
        std::u16string_view name;
        ChannelAttribute attribute;
    };
    static constexpr Candidate kCandidates[] = {
        {u"id", ChannelAttribute::Id},
        {u"itemData", ChannelAttribute::ItemData},
        {u"itemCount", ChannelAttribute::NumItems},
        {u"title", ChannelAttribute::Title},
        {u"timestamp", ChannelAttribute::Timestamp},
        {u"desc", ChannelAttribute::Desc},
        {u"flags", ChannelAttribute::Flags},
        {u"favCount", ChannelAttribute::FavCount},
        {u"link", ChannelAttribute::Link},
        {u"unread", ChannelAttribute::Unread},
        {u"numItems", ChannelAttribute::NumItems},
        {u"aideRssFid", ChannelAttribute::AideRssFid},
    };
    if (name.empty()) {
        return ChannelAttribute::Other;
    }
    // Lowercases only ASCII A–Z, because every table name starts in lowercase. For "Title", both
    // "title" and "timestamp" share the first letter, but only "title" has the same length and
    // gets the full comparison.
    const char16_t first =
        name[0] >= u'A' && name[0] <= u'Z' ? static_cast<char16_t>(name[0] - u'A' + u'a') : name[0];
    for (const auto& candidate : kCandidates) {
        if (candidate.name[0] == first && candidate.name.size() == name.size() &&
            EqualsIgnoringAsciiCase(candidate.name, name)) {
            return candidate.attribute;
        }
    }
    return ChannelAttribute::Other;
}

void ApplyChannelAttribute(std::u16string_view name, std::u16string_view value, RssChannelObject& channel) {
    switch (ClassifyChannelAttribute(name)) {
    case ChannelAttribute::Id:
        channel.SetId(ReadUnsigned32(value));
        break;
    case ChannelAttribute::Title:
        channel.SetName(std::u16string(value));
        break;
    case ChannelAttribute::Desc:
        channel.SetDesc(std::u16string(value));
        break;
    case ChannelAttribute::Flags:
        channel.SetFlagsText(value);
        break;
    case ChannelAttribute::Timestamp:
        channel.SetTimestampText(value);
        break;
    case ChannelAttribute::Link:
        channel.SetLink(std::u16string(value));
        break;
    case ChannelAttribute::Unread:
        channel.SetUnread(ReadUnsigned32(value));
        break;
    case ChannelAttribute::NumItems:
        channel.SetItemCount(ReadUnsigned32(value));
        break;
    case ChannelAttribute::ItemData:
        ReadItemData(value, channel);
        break;
    case ChannelAttribute::FavCount:
        channel.SetFavCount(ReadUnsigned64(value));
        break;
    case ChannelAttribute::AideRssFid:
        channel.SetAideRssFid(ReadUnsigned64(value));
        break;
    case ChannelAttribute::Other:
        break;
    }
}

// Adds to whatever totals the folder already has; it does not replace them.
void AddToTotals(RssObject& folder, uint32_t channels, uint32_t unread) {
    folder.SetTotals(folder.GetChannelTotal() + channels, folder.GetUnreadTotal() + unread);
}

} // namespace

ChannelStoreLoader::ChannelStoreLoader(std::vector<RssChannelObject*>& channels, RssTree& tree)
    : channels_(channels), tree_(tree) {}

void ChannelStoreLoader::Reset() {
    // The base parser is reset too, and the stack is cleared so that a new document starts with no
    // open folders.
    XmlTextParser::Reset();
    folderStack_.clear();
}

uint32_t ChannelStoreLoader::GetCount() const {
    return static_cast<uint32_t>(channels_.size());
}

const Timestamp& ChannelStoreLoader::GetTimestamp() const {
    return timestamp_;
}

void ChannelStoreLoader::OnStartElement(const char16_t* name, const char16_t** attributes) {
    // The base parser handles the element first.
    XmlTextParser::OnStartElement(name, attributes);
    // An allocation failure ends the handling of this element only; the document goes on.
    try {
        if (EqualsIgnoringAsciiCase(name, u"channelData")) {
            StartChannelData();
        } else if (EqualsIgnoringAsciiCase(name, u"folder")) {
            StartFolder(attributes);
        } else if (EqualsIgnoringAsciiCase(name, u"channel")) {
            StartChannel(attributes);
        }
    } catch (const std::bad_alloc&) {
    }
}

void ChannelStoreLoader::OnEndElement(const char16_t* name) {
    XmlTextParser::OnEndElement(name);
    // The collected text is dropped at each end tag, because this loader reads only attributes.
    GetMutableText().clear();
    if (EqualsIgnoringAsciiCase(name, u"folder")) {
        EndFolder();
    }
}

void ChannelStoreLoader::StartChannelData() {
    // Folders still open pass their totals up before the stack starts again from the root.
    while (!folderStack_.empty()) {
        EndFolder();
    }
    // Without a root, the stack stays empty, so GetTargetFolder gives null and every later folder
    // and channel is skipped.
    if (RssTreeNode* root = tree_.GetRoot()) {
        // The root is both node and target. EndFolder skips the root, so it never passes its
        // totals anywhere.
        folderStack_.push_back({root, root});
    }
}

void ChannelStoreLoader::StartFolder(const char16_t** attributes) {
    RssTreeNode* target = GetTargetFolder();
    // Every folder start has its stack entry, so that its end tag closes this folder and no other.
    folderStack_.push_back({nullptr, target});
    // A folder without attributes gets no node. Its entry keeps the enclosing target, so its
    // content goes into the enclosing folder, and its end passes no totals because its node is
    // null.
    if (target == nullptr || attributes[0] == nullptr) {
        return;
    }
    // The attribute array alternates name and value. Index 1 is the first value, taken as the
    // name; index 3 is the second value, taken as the flags.
    auto folder = std::make_unique<RssObject>(std::u16string(attributes[1]));
    if (attributes[2] != nullptr) {
        folder->SetFlagsText(attributes[3]);
    }
    RssTreeNode& node = target->AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
    // The content now goes into the new node, and closing the folder passes its totals to its
    // parent.
    folderStack_.back() = {&node, &node};
}

void ChannelStoreLoader::StartChannel(const char16_t** attributes) {
    RssTreeNode* target = GetTargetFolder();
    if (target == nullptr) {
        return;
    }
    auto channel = std::make_unique<RssChannelObject>();
    // Name/value pairs continue until a null name.
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        ApplyChannelAttribute(attributes[index], attributes[index + 1], *channel);
    }
    RssChannelObject& added = *channel;
    auto node = std::make_unique<RssTreeNode>(std::move(channel));
    // The pointer is listed before attaching. If AddChild throws, it is taken off again before the
    // exception reaches OnStartElement's handler, so the list never holds a channel that is not in
    // the tree.
    channels_.push_back(&added);
    try {
        target->AddChild(std::move(node));
    } catch (const std::bad_alloc&) {
        channels_.pop_back();
        throw;
    }
    // The innermost folder counts the channel now; each folder passes its totals to its parent
    // when it closes, so every folder up to the root ends with the channels beneath it.
    if (added.HasFlag(ObjectFlags::kSwitchedOn)) {
        AddToTotals(target->GetObject(), 1, added.HasFlag(ObjectFlags::kNotCounted) ? 0 : added.GetUnread());
    }
}

void ChannelStoreLoader::EndFolder() {
    // An end tag with no open folder is ignored.
    if (folderStack_.empty()) {
        return;
    }
    const OpenFolder closed = folderStack_.back();
    folderStack_.pop_back();
    if (closed.node == nullptr || closed.node == tree_.GetRoot()) {
        return;
    }
    // The folder's totals already include those of its closed subfolders, so each level passes
    // everything beneath it.
    if (RssTreeNode* parent = closed.node->GetParent()) {
        const RssObject& folder = closed.node->GetObject();
        AddToTotals(parent->GetObject(), folder.GetChannelTotal(), folder.GetUnreadTotal());
    }
}

RssTreeNode* ChannelStoreLoader::GetTargetFolder() const {
    return folderStack_.empty() ? nullptr : folderStack_.back().target;
}

} // namespace quillan
