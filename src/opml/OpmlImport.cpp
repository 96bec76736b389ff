#include "opml/OpmlImport.h"

#include "model/ReservedFolders.h"
#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "model/RssTree.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <algorithm>
#include <pugixml.hpp>
#include <unordered_set>

namespace quillan {

namespace {

constexpr uint32_t kImportedFolderFlags = ObjectFlags::kRootOrNews;
constexpr uint32_t kImportedChannelFlags = ObjectFlags::kNotCounted;

std::u16string Attribute(pugi::xml_node node, const char* name) {
    return ToUtf16(node.attribute(name).value());
}

RssTreeNode& AddFolder(RssTreeNode& parent, std::u16string name) {
    auto folder = std::make_unique<RssObject>(std::move(name));
    folder->SetFlags(kImportedFolderFlags);
    return parent.AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
}

bool IsFolder(const RssTreeNode& node) {
    const RssObject& object = node.GetObject();
    return object.GetClassName() == u"RssObject" && object.HasFlag(ObjectFlags::kRootOrNews);
}

bool IsReservedFolderName(std::u16string_view name) {
    return name == ReservedFolders::kNews || name == ReservedFolders::kPodcast ||
           name == ReservedFolders::kWeather;
}

// A folder named by an outline's text. The "~!" that marks the stored names of the reserved folders
// is taken off, so that no file can make an ordinary folder into one of them.
std::u16string OrdinaryFolderName(pugi::xml_node outline) {
    std::u16string name = Attribute(outline, "text");
    while (name.starts_with(ReservedFolders::kReservedPrefix)) {
        name.erase(0, ReservedFolders::kReservedPrefix.size());
    }
    return name;
}

// The name of a top-level outline: the reserved folder our exports mark it as, when the attribute
// names one of the three exactly, and otherwise the ordinary folder its text names.
std::u16string TopLevelFolderName(pugi::xml_node outline) {
    std::u16string reserved = Attribute(outline, kOpmlReservedFolderAttribute);
    if (IsReservedFolderName(reserved)) {
        return reserved;
    }
    return OrdinaryFolderName(outline);
}

// Reads the children of a top-level outline, at any depth, with a work list instead of recursion:
// an element without "xmlUrl" is a folder whose children are read in turn, one with it a channel.
void ReadOutlines(pugi::xml_node outline, RssTreeNode& folder, std::vector<RssChannelObject*>& newChannels) {
    struct Pending {
        pugi::xml_node next;
        RssTreeNode* folder;
    };
    std::vector<Pending> pending{{outline.first_child(), &folder}};
    while (!pending.empty()) {
        Pending& current = pending.back();
        pugi::xml_node node = current.next;
        if (!node) {
            pending.pop_back();
            continue;
        }
        current.next = node.next_sibling();
        RssTreeNode& parent = *current.folder;
        if (node.type() != pugi::node_element) {
            continue;
        }
        std::u16string link = Attribute(node, "xmlUrl");
        if (link.empty()) {
            RssTreeNode& child = AddFolder(parent, OrdinaryFolderName(node));
            pending.push_back({node.first_child(), &child});
            continue;
        }
        std::u16string title = Attribute(node, "title");
        if (title.empty()) {
            title = Attribute(node, "text");
        }
        auto channel = std::make_unique<RssChannelObject>(std::move(title), std::move(link),
                                                          Attribute(node, "description"), std::u16string());
        channel->SetFlags(kImportedChannelFlags);
        RssChannelObject& added = *channel;
        parent.AddChild(std::make_unique<RssTreeNode>(std::move(channel)));
        newChannels.push_back(&added);
    }
}

// The names of the node's ancestors from the top down, without the unnamed ones.
std::vector<std::u16string> GetFolderPath(const RssTreeNode& node) {
    std::vector<std::u16string> path;
    for (const RssTreeNode* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (!ancestor->GetObject().GetName().empty()) {
            path.push_back(ancestor->GetObject().GetName());
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

RssTreeNode* FindChildFolder(RssTreeNode& parent, std::u16string_view name) {
    for (const auto& child : parent.GetChildren()) {
        if (IsFolder(*child) && EqualsIgnoringLetterCase(child->GetObject().GetName(), name)) {
            return child.get();
        }
    }
    return nullptr;
}

// The folder a channel with this path goes to below the target, made where it does not exist yet.
// A top-level folder named like the target is the target itself; so is a reserved folder of an
// exported list when the target is not the root, where no reserved folder may stand.
RssTreeNode& FindOrCreateFolder(RssTreeNode& target, const std::vector<std::u16string>& path) {
    RssTreeNode* current = &target;
    size_t index = 0;
    if (!path.empty() && (EqualsIgnoringLetterCase(path.front(), target.GetObject().GetName()) ||
                          (target.GetParent() != nullptr && IsReservedFolderName(path.front())))) {
        index = 1;
    }
    for (; index < path.size(); ++index) {
        RssTreeNode* found = FindChildFolder(*current, path[index]);
        if (!found) {
            break;
        }
        current = found;
    }
    for (; index < path.size(); ++index) {
        current = &AddFolder(*current, path[index]);
    }
    return *current;
}

void SortChildren(RssTreeNode& node) {
    if (node.GetChildCount() < 2) {
        return;
    }
    std::vector<std::unique_ptr<RssTreeNode>> children;
    while (node.HasChildren()) {
        children.push_back(node.RemoveChildAt(node.GetChildCount() - 1));
    }
    std::reverse(children.begin(), children.end());
    std::stable_sort(children.begin(), children.end(), [](const auto& left, const auto& right) {
        return LessIgnoringLetterCase(left->GetObject().GetName(), right->GetObject().GetName());
    });
    for (auto& child : children) {
        node.AddChild(std::move(child));
    }
}

// ImportOpml, saying also whether the document element is "opml".
bool ReadOutlineDocument(const std::string& path, RssTree& temporaryTree,
                         std::vector<RssChannelObject*>& newChannels, bool& isOpml) {
    newChannels.clear();
    temporaryTree.Clear();
    isOpml = false;
    pugi::xml_document document;
    // Without DOCTYPE processing no entity of the file is expanded and no other file is read.
    if (!document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto)) {
        return false;
    }
    isOpml = std::string_view(document.document_element().name()) == "opml";
    auto root = std::make_unique<RssObject>();
    root->SetFlags(kImportedFolderFlags);
    temporaryTree.SetRoot(std::make_unique<RssTreeNode>(std::move(root)));
    RssTreeNode& temporaryRoot = *temporaryTree.GetRoot();
    const pugi::xml_node body = document.document_element().child("body");
    for (pugi::xml_node outline : body.children("outline")) {
        RssTreeNode& folder = AddFolder(temporaryRoot, TopLevelFolderName(outline));
        ReadOutlines(outline, folder, newChannels);
    }
    SortByName(temporaryRoot);
    return true;
}

} // namespace

bool ImportOpml(const std::string& path, RssTree& temporaryTree,
                std::vector<RssChannelObject*>& newChannels) {
    bool isOpml = false;
    return ReadOutlineDocument(path, temporaryTree, newChannels, isOpml);
}

bool ReadOpmlFile(const std::string& path, OpmlFile& file) {
    return ReadOutlineDocument(path, file.temporaryTree, file.newChannels, file.isOpml);
}

bool MergeOpml(RssChannelStore& store, const std::string& path, RssTreeNode& target) {
    OpmlFile file;
    if (!ReadOpmlFile(path, file)) {
        return false;
    }
    MergeOpmlFile(store, file, target);
    return true;
}

void MergeOpmlFile(RssChannelStore& store, OpmlFile& file, RssTreeNode& target) {
    // Feeds already subscribed are dropped, and so is every listing of a feed after its first.
    std::unordered_set<std::u16string> subscribed;
    for (const RssChannelObject* channel : store.GetChannels()) {
        subscribed.insert(channel->GetLink());
    }
    std::vector<RssChannelObject*> added;
    for (RssChannelObject* channel : file.newChannels) {
        if (subscribed.insert(channel->GetLink()).second) {
            added.push_back(channel);
        }
    }
    for (RssChannelObject* channel : added) {
        RssTreeNode& node = *channel->GetTreeNode();
        RssTreeNode& folder = FindOrCreateFolder(target, GetFolderPath(node));
        store.AddChannel(folder, std::make_unique<RssChannelObject>(*channel));
        node.GetParent()->RemoveChild(&node);
    }
    file.newChannels.clear();
    file.temporaryTree.Clear();
    SortByName(target);
}

bool ImportOpml(RssChannelStore& store, const std::string& path) {
    RssTreeNode* root = store.GetRoot();
    return root && MergeOpml(store, path, *root);
}

void SortByName(RssTreeNode& node) {
    // Sorting a level only reorders its children, so the work list stays valid without recursion.
    std::vector<RssTreeNode*> pending{&node};
    while (!pending.empty()) {
        RssTreeNode* current = pending.back();
        pending.pop_back();
        SortChildren(*current);
        for (const auto& child : current->GetChildren()) {
            if (child->HasChildren()) {
                pending.push_back(child.get());
            }
        }
    }
}

} // namespace quillan
