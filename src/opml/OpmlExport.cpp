#include "opml/OpmlExport.h"

#include "model/ReservedFolders.h"
#include "model/RssChannelObject.h"
#include "model/RssTree.h"
#include "opml/OpmlImport.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "text/EscapeXml.h"

#include <algorithm>
#include <vector>

namespace quillan {

namespace {

// Deeper outlines are written at this indentation, so that a very deep tree stays linear in size.
constexpr size_t kMaximumIndentLevel = 32;

// Text as a quoted attribute value, in UTF-8: EscapeXml writes line breaks and tabs as character
// references, which survive attribute normalisation, and characters XML cannot carry as U+FFFD.
std::string AttributeValue(std::u16string_view text) {
    return ToUtf8(EscapeXml(text));
}

class OpmlWriter {
public:
    explicit OpmlWriter(const FolderDisplayName& displayName) : displayName_(displayName) {}

    void Begin(std::u16string_view title) {
        document_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
        document_ += std::string("<opml version=\"2.0\" xmlns:quillan=\"") + kOpmlNamespace + "\">\r\n";
        document_ +=
            "  <head>\r\n    <title>" + AttributeValue(title) + "</title>\r\n  </head>\r\n  <body>\r\n";
    }

    std::string End() {
        document_ += "  </body>\r\n</opml>\r\n";
        return std::move(document_);
    }

    // A folder outline at the top level, with everything below it.
    void WriteTopLevelFolder(const RssTreeNode& folder) {
        WalkTree(
            folder,
            [&](const RssTreeNode& node, size_t depth) {
                if (const RssChannelObject* channel = node.AsChannel()) {
                    WriteChannel(*channel, depth);
                } else {
                    Line(depth,
                         "<outline" + FolderAttributes(node, depth) + (node.HasChildren() ? ">" : "/>"));
                }
                return true;
            },
            [&](const RssTreeNode& node, size_t depth) {
                if (node.HasChildren()) {
                    Line(depth, "</outline>");
                }
                return true;
            });
    }

    // The channels kept directly in the root, in one outline without a name.
    void WriteRootChannels(const RssTreeNode& root) {
        const auto children = root.GetChildren();
        if (std::none_of(children.begin(), children.end(),
                         [](const RssTreeNode* child) { return child->IsChannel(); })) {
            return;
        }
        Line(0, "<outline text=\"\">");
        for (const RssTreeNode* child : children) {
            if (const RssChannelObject* channel = child->AsChannel()) {
                WriteChannel(*channel, 1);
            }
        }
        Line(0, "</outline>");
    }

private:
    // A folder's text in the display language; a reserved folder at the top also names itself in
    // the attribute that brings it back into the same reserved folder on import.
    std::string FolderAttributes(const RssTreeNode& folder, size_t depth) const {
        const std::u16string& name = folder.GetObject().GetName();
        std::string attributes = " text=\"" + AttributeValue(displayName_(name)) + '"';
        if (depth == 0 && name.starts_with(ReservedFolders::kReservedPrefix)) {
            attributes +=
                std::string(" ") + kOpmlReservedFolderAttribute + "=\"" + AttributeValue(name) + '"';
        }
        return attributes;
    }

    void WriteChannel(const RssChannelObject& channel, size_t depth) {
        const std::string title = AttributeValue(channel.GetName());
        Line(depth, "<outline type=\"rss\" text=\"" + title + "\" title=\"" + title + "\" xmlUrl=\"" +
                        AttributeValue(channel.GetLink()) + "\" description=\"" +
                        AttributeValue(channel.GetDesc()) + "\"/>");
    }

    void Line(size_t depth, const std::string& text) {
        document_.append(4 + 2 * std::min(depth, kMaximumIndentLevel), ' ');
        document_ += text;
        document_ += "\r\n";
    }

    const FolderDisplayName& displayName_;
    std::string document_;
};

} // namespace

std::u16string GetEnglishFolderDisplayName(std::u16string_view storedName) {
    return std::u16string(GetDefaultFolderDisplayName(storedName));
}

bool FormatOpml(const RssTreeNode& folder, const FolderDisplayName& displayName, std::string& document) {
    if (folder.IsChannel()) {
        return false;
    }
    OpmlWriter writer(displayName);
    if (folder.GetParent()) {
        writer.Begin(displayName(folder.GetObject().GetName()));
        writer.WriteTopLevelFolder(folder);
    } else {
        writer.Begin(u"Quillan channels");
        writer.WriteRootChannels(folder);
        for (const RssTreeNode* child : folder.GetChildren()) {
            if (!child->IsChannel()) {
                writer.WriteTopLevelFolder(*child);
            }
        }
    }
    document = writer.End();
    return true;
}

bool ExportOpml(const RssTreeNode& folder, const std::string& path, const FolderDisplayName& displayName,
                std::string* error) {
    std::string document;
    if (!FormatOpml(folder, displayName, document)) {
        if (error) {
            *error = "a channel is not a folder";
        }
        return false;
    }
    return WriteFileAtomically(path, document, error);
}

} // namespace quillan
