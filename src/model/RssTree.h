#pragma once

#include "model/RssTreeNode.h"

#include <functional>
#include <memory>

namespace quillan {

// The subscription tree: the root node, with subtree deletion and traversal that never recurse.
class RssTree {
public:
    virtual ~RssTree();

    virtual void SetRoot(std::unique_ptr<RssTreeNode> root);
    virtual RssTreeNode* GetRoot() const;
    // Deletes the whole tree; the root becomes null.
    virtual void Clear();
    // Detaches the node from its parent and deletes it with everything below it.
    virtual void DeleteSubtree(RssTreeNode* node);
    // Visits the node and everything below it in document order (a node before its children).
    virtual void VisitPreOrder(RssTreeNode* node, const std::function<void(RssTreeNode&)>& visit) const;
    // Visits everything below the node, children before their parent.
    virtual void VisitPostOrder(RssTreeNode* node, const std::function<void(RssTreeNode&)>& visit) const;

private:
    std::unique_ptr<RssTreeNode> root_;
};

} // namespace quillan
