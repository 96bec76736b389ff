/*
 * Owns the subscription tree through its root, and prunes or walks it with explicit work lists
 * instead of recursion. Deleting a subtree either drops the root or detaches the node from its
 * parent and lets the returned owner go out of scope.
 */
#include "model/RssTree.h"

#include <utility>
#include <vector>

namespace quillan {

RssTree::~RssTree() = default;

void RssTree::SetRoot(std::unique_ptr<RssTreeNode> root) {
    root_ = std::move(root);
}

RssTreeNode* RssTree::GetRoot() {
    return root_.get();
}

void RssTree::Clear() {
    root_.reset();
}

// A node that is neither the root nor attached to a parent is left alone.
void RssTree::DeleteSubtree(RssTreeNode* node) {
    if (!node) {
        return;
    }
    if (node == root_.get()) {
        root_.reset();
        return;
    }
    if (RssTreeNode* parent = node->GetParent()) {
        // The node's destructor takes its descendants apart with a work list.
        parent->RemoveChild(node);
    }
}

void RssTree::VisitPreOrder(RssTreeNode* node, const std::function<void(RssTreeNode&)>& visit) const {
    if (!node) {
        return;
    }
    std::vector<RssTreeNode*> pending{node};
    while (!pending.empty()) {
        RssTreeNode* current = pending.back();
        pending.pop_back();
        visit(*current);
        const auto children = current->GetChildren();
        // Children go on in reverse, so the first child comes off the stack first and the walk
        // keeps document order.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back(child->get());
        }
    }
}

void RssTree::VisitPostOrder(RssTreeNode* node, const std::function<void(RssTreeNode&)>& visit) const {
    if (!node) {
        return;
    }
    std::vector<std::pair<RssTreeNode*, size_t>> pending{{node, 0}};
    while (!pending.empty()) {
        auto& [current, nextChild] = pending.back();
        if (nextChild < current->GetChildCount()) {
            // The index is advanced before emplace_back, which may move the vector and leave the
            // bound reference dangling. The start node itself is popped and visited last, after
            // all its descendants.
            RssTreeNode* child = current->GetChild(nextChild++);
            pending.emplace_back(child, 0);
            continue;
        }
        RssTreeNode* finished = current;
        pending.pop_back();
        visit(*finished);
    }
}

} // namespace quillan
