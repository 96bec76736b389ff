#pragma once

#include <string_view>

namespace quillan {
class RssChannelStore;
class RssTreeNode;
} // namespace quillan

namespace quillan::cli {

// The folder a FOLDER argument names: a '/'-separated path from the root, each element a folder's
// stored name or the name it is shown under ("News & RSS/Tech" and "~!NEWS/Tech" name the same
// folder), compared without regard to case; "\/" stands for a '/' inside a name and "\\" for a
// backslash. An empty path or "/" names the root. Null when no folder matches.
RssTreeNode* FindFolderByPath(RssChannelStore& store, std::string_view path);

} // namespace quillan::cli
