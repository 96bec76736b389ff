#pragma once

#include <string>
#include <string_view>

namespace quillan {
class RssChannelObject;
class RssChannelStore;
class RssTreeNode;
} // namespace quillan

namespace quillan::cli {

// The folder a FOLDER argument names: a '/'-separated path from the root, each element a folder's
// stored name or the name it is shown under ("News & RSS/Tech" and "~!NEWS/Tech" name the same
// folder), compared without regard to case; "\/" stands for a '/' inside a name and "\\" for a
// backslash. An empty path or "/" names the root. Null when no folder matches.
RssTreeNode* FindFolderByPath(RssChannelStore& store, std::string_view path);

// The folder as a FOLDER argument names it, by display names ("News & RSS/Tech"); "/" for the root.
std::string DescribeFolderPath(const RssTreeNode& folder);

// The channel directly in the folder whose feed URL is exactly `url`; null when there is none.
const RssChannelObject* FindChannelInFolder(const RssTreeNode& folder, std::u16string_view url);

} // namespace quillan::cli
