#pragma once

#include "model/RssTree.h"

#include <string>
#include <vector>

// Channel lists from OPML files: read into a temporary tree of folders and channels, then merged
// below a folder of the subscription tree, joining folders of the same name, dropping feeds already
// subscribed and sorting every level by name.
namespace quillan {

class RssChannelObject;
class RssChannelStore;

// An attribute our own exports put on the outlines of the reserved folders ("~!NEWS"...), which
// they name by their display names; a top-level outline that carries it is that reserved folder.
inline constexpr const char* kOpmlReservedFolderAttribute = "quillan:folder";
inline constexpr const char* kOpmlNamespace = "https://quillan.invalid/opml";

// Reads the OPML file into `temporaryTree` (an unnamed root folder with the file's folders and
// channels below it, sorted by name) and lists the channels in document order. The outlines
// directly below "body" are always folders. False when the file cannot be read or is not
// well-formed XML; a file without "body" or outlines gives an empty tree and true.
bool ImportOpml(const std::string& path, RssTree& temporaryTree, std::vector<RssChannelObject*>& newChannels);

// Imports the file and merges it below `target`, a folder of the store's tree: feeds whose address
// is already subscribed (exactly, letter case counts) are dropped, and so is a feed the file lists
// a second time; every other channel goes to the folder along its path, creating only the folders
// it needs; the first path element may name the target itself. The target's subtree is then
// sorted. False, with nothing changed, when the file cannot be imported.
bool MergeOpml(RssChannelStore& store, const std::string& path, RssTreeNode& target);

// An OPML file read and not yet merged: what the import dialog reads on a thread of its own before
// it merges on the window's thread, where the subscription tree may change.
struct OpmlFile {
    // As ImportOpml fills them.
    RssTree temporaryTree;
    std::vector<RssChannelObject*> newChannels;
    // Whether the document element is "opml": any other well-formed document (a feed, a web page)
    // is not a channel list, though it reads as one without channels.
    bool isOpml = false;
};

// ImportOpml into the record, noting whether the document is an OPML one.
bool ReadOpmlFile(const std::string& path, OpmlFile& file);

// The merge of MergeOpml, of a file already read; the record's channels are moved into the store's
// tree and the record is left empty.
void MergeOpmlFile(RssChannelStore& store, OpmlFile& file, RssTreeNode& target);

// Start-up's import of the default channel list: MergeOpml into the tree's root. False when the
// store has no tree yet or the file cannot be imported.
bool ImportOpml(RssChannelStore& store, const std::string& path);

// Sorts the children of the node by their lower-cased names, folders and channels together, and
// so every level below it.
void SortByName(RssTreeNode& node);

} // namespace quillan
