#pragma once

#include <functional>
#include <string>
#include <string_view>

// Channel lists written as OPML 2.0, so that subscriptions can be taken to another reader and
// brought back with MergeOpml.
namespace quillan {

class RssTreeNode;

// The name a folder is shown under, given its stored name ("~!NEWS" is shown as "News & RSS").
using FolderDisplayName = std::function<std::u16string(std::u16string_view storedName)>;

// The English display names of the model (the reserved folders' texts, other names unchanged).
std::u16string GetEnglishFolderDisplayName(std::u16string_view storedName);

// The OPML document (UTF-8, CR LF) of the tree below `folder`. For the tree's root it holds the
// whole tree, the root's folders at the top level (channels kept directly in the root go into an
// outline without a name, which MergeOpml leaves out of their path); for any other folder, that
// folder with everything below it. Folders are outlines with "text"; channels are outlines with
// type "rss", "text", "title", "xmlUrl" and "description". Reserved folders at the top level carry
// their stored name in kOpmlReservedFolderAttribute. False when `folder` is a channel.
bool FormatOpml(const RssTreeNode& folder, const FolderDisplayName& displayName, std::string& document);

// FormatOpml written to the file, which is replaced atomically. False (the reason in *error when
// given) when `folder` is a channel or the file cannot be written; an old file is then untouched.
bool ExportOpml(const RssTreeNode& folder, const std::string& path, const FolderDisplayName& displayName,
                std::string* error = nullptr);

} // namespace quillan
