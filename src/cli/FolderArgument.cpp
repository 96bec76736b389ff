/*
 * Resolves FOLDER arguments against the channel tree and turns folders back into such arguments. A
 * path is split into unescaped elements and then walked down from the root one level at a time. At
 * each level the element matches the first folder child whose stored, display or default display
 * name equals it, ignoring case. DescribeFolderPath builds the reverse string from display names
 * by climbing parents up to the root.
 */
#include "cli/FolderArgument.h"

#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <string>
#include <vector>

namespace quillan::cli {

namespace {

// Splits on '/' and keeps an escaped slash or backslash as a literal character, then drops empty
// elements. For example, the text a\/b//c gives the elements "a/b", "" and "c", and returns "a/b"
// and "c".
std::vector<std::u16string> SplitPath(std::string_view path) {
    std::vector<std::string> elements(1);
    for (size_t index = 0; index < path.size(); ++index) {
        const char character = path[index];
        // A backslash followed by any other character, or standing last, is kept literally.
        if (character == '\\' && index + 1 < path.size() &&
            (path[index + 1] == '/' || path[index + 1] == '\\')) {
            elements.back() += path[++index];
        } else if (character == '/') {
            elements.emplace_back();
        } else {
            elements.back() += character;
        }
    }
    std::vector<std::u16string> names;
    for (const auto& element : elements) {
        if (!element.empty()) {
            names.push_back(ToUtf16(element));
        }
    }
    return names;
}

// Channels never match, so a channel whose name looks like a folder is skipped. Folders match on
// their stored name or on either display form.
bool NamesFolder(const RssTreeNode& node, std::u16string_view name) {
    if (node.IsChannel()) {
        return false;
    }
    const std::u16string& stored = node.GetObject().GetName();
    return EqualsIgnoringLetterCase(stored, name) ||
           EqualsIgnoringLetterCase(GetFolderDisplayName(stored), name) ||
           EqualsIgnoringLetterCase(GetDefaultFolderDisplayName(stored), name);
}

} // namespace

RssTreeNode* FindFolderByPath(RssChannelStore& store, std::string_view path) {
    RssTreeNode* current = store.GetRoot();
    for (const auto& name : SplitPath(path)) {
        // An earlier element found no folder, so the rest cannot match. A miss on the last element
        // leaves current null, and that null is returned.
        if (!current) {
            return nullptr;
        }
        RssTreeNode* found = nullptr;
        // When two folders share a name up to case, the first matching child wins.
        for (const auto& child : current->GetChildren()) {
            if (NamesFolder(*child, name)) {
                found = child.get();
                break;
            }
        }
        current = found;
    }
    return current;
}

std::string DescribeFolderPath(const RssTreeNode& folder) {
    std::string path;
    // Each step prepends "/name". The loop stops at the root, whose own name is never included.
    for (const RssTreeNode* node = &folder; node->GetParent(); node = node->GetParent()) {
        path = "/" + ToUtf8(GetFolderDisplayName(node->GetObject().GetName())) + path;
    }
    // The root yields an empty string, which is shown as "/". Otherwise the leading slash is
    // dropped, so "/News/Tech" becomes "News/Tech".
    return path.empty() ? "/" : path.substr(1);
}

// Only direct children are searched, and the URL comparison is exact, including case.
const RssChannelObject* FindChannelInFolder(const RssTreeNode& folder, std::u16string_view url) {
    for (const RssTreeNode* child : folder.GetChildren()) {
        const RssChannelObject* channel = child->AsChannel();
        if (channel && channel->GetLink() == url) {
            return channel;
        }
    }
    return nullptr;
}

} // namespace quillan::cli
