#pragma once

#include "text/Timestamp.h"
#include "xml/XmlTextParser.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillan {

class RssChannelObject;
class RssTree;
class RssTreeNode;

// Reads the channel store file (MyChannels.xml) into a tree whose root already exists: folders and
// channels in document order, each channel also added to the channel list, and the folders'
// channel and unread totals built on the way. Element and attribute names are matched without
// regard to case; "itemCount" is a second name for "numItems"; a folder's name and flags are its
// first and second attributes, whatever they are called. Anything else is ignored, and an element
// with nowhere to go (outside "channelData", or a folder without attributes) is skipped rather
// than attached to a folder that is not there.
class ChannelStoreLoader : public XmlTextParser {
public:
    ChannelStoreLoader(std::vector<RssChannelObject*>& channels, RssTree& tree);

    // XmlEventParser:
    void Reset() override;

    // XmlTextParser:
    // The number of entries in the channel list.
    uint32_t GetCount() const override;
    // The store file has no time of its own: always 0.
    const Timestamp& GetTimestamp() const override;

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;

private:
    // One open folder element: the node made for it (null when the element was skipped) and the
    // folder its content goes to (null when there is none).
    struct OpenFolder {
        RssTreeNode* node;
        RssTreeNode* target;
    };

    void StartChannelData();
    void StartFolder(const char16_t** attributes);
    void StartChannel(const char16_t** attributes);
    void EndFolder();
    RssTreeNode* GetTargetFolder() const;

    std::vector<RssChannelObject*>& channels_;
    RssTree& tree_;
    std::vector<OpenFolder> folderStack_;
    Timestamp timestamp_;
};

} // namespace quillan
