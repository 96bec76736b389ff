#pragma once

namespace quillan {

class RssTreeNode;

// Who hears what choosing a channel row of the Guide asks for.
class GuideListListener {
public:
    virtual ~GuideListListener() = default;

    // A channel with content was chosen: its stories are to be shown.
    virtual void OnOpenChannel(RssTreeNode& channel) = 0;
    // A channel without counted content was chosen: it is to be refreshed.
    virtual void OnRefreshChannel(RssTreeNode& channel) = 0;
};

} // namespace quillan
