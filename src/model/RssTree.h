#pragma once

#include "model/RssTreeNode.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace quillan {

// A visitor of a tree walk: the node and its depth below the node the walk began at (0 for that
// node). Returning false stops the walk. Node is RssTreeNode or const RssTreeNode.
template <typename Node> using TreeVisitor = std::function<bool(Node& node, size_t depth)>;

// Walks `top` and everything below it in document order with a work list, so any depth is safe.
// onEnter sees every node, a folder before its children; onLeave sees every folder (channels are
// not folders, see RssTreeNode::IsChannel) after its children. False when a visitor stopped it.
template <typename Node>
bool WalkTree(Node& top, const std::type_identity_t<TreeVisitor<Node>>& onEnter,
              const std::type_identity_t<TreeVisitor<Node>>& onLeave = {}) {
    struct OpenFolder {
        Node* node;
        size_t nextChild;
    };
    if (!onEnter(top, 0)) {
        return false;
    }
    if (top.IsChannel()) {
        return true;
    }
    std::vector<OpenFolder> open{{&top, 0}};
    while (!open.empty()) {
        OpenFolder& current = open.back();
        const size_t depth = open.size();
        if (current.nextChild == current.node->GetChildCount()) {
            Node& folder = *current.node;
            open.pop_back();
            if (onLeave && !onLeave(folder, depth - 1)) {
                return false;
            }
            continue;
        }
        Node& child = *current.node->GetChild(current.nextChild++);
        if (!onEnter(child, depth)) {
            return false;
        }
        if (!child.IsChannel()) {
            open.push_back({&child, 0});
        }
    }
    return true;
}

// The subscription tree: the root node, with subtree deletion and traversal that never recurse.
class RssTree {
public:
    virtual ~RssTree();

    virtual void SetRoot(std::unique_ptr<RssTreeNode> root);
    virtual RssTreeNode* GetRoot();
    const RssTreeNode* GetRoot() const { return root_.get(); }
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
