#pragma once

namespace quillan {

class RssTreeNode;

// A view that shows what lies below one category folder of the Home view (the Guide and the
// Channel view).
class CategoryView {
public:
    virtual ~CategoryView() = default;

    // Shows the folder's content; null shows nothing.
    virtual void ShowCategory(RssTreeNode* folder) = 0;
};

} // namespace quillan
