/*
 * Each node owns its object and its children through unique_ptr and keeps a plain pointer to its
 * parent, which InsertChild sets and RemoveChildAt clears. Removal hands the detached node back to
 * the caller as its new owner. The destructor flattens the subtree onto a work list, and the
 * channel test combines an empty child list with the object's class name.
 */
#include "model/RssTreeNode.h"

#include "model/RssChannelObject.h"

#include <algorithm>

namespace quillan {

// The object must not be null, because the constructor at once tells it which node holds it.
RssTreeNode::RssTreeNode(std::unique_ptr<RssObject> object) : object_(std::move(object)) {
    object_->SetTreeNode(this);
}

RssTreeNode::~RssTreeNode() {
    object_.reset();
    // Children are taken over by a work list and their own children moved onto it before each is
    // destroyed, so no destructor call ever has a child left to recurse into.
    std::vector<std::unique_ptr<RssTreeNode>> pending;
    pending.swap(children_);
    while (!pending.empty()) {
        std::unique_ptr<RssTreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->children_) {
            pending.push_back(std::move(child));
        }
        node->children_.clear();
    }
}

RssObject& RssTreeNode::GetObject() {
    return *object_;
}

// The previous object is destroyed here, and the new one must not be null.
void RssTreeNode::SetObject(std::unique_ptr<RssObject> object) {
    object_ = std::move(object);
    object_->SetTreeNode(this);
}

std::span<const std::unique_ptr<RssTreeNode>> RssTreeNode::GetChildren() {
    return children_;
}

size_t RssTreeNode::GetChildCount() const {
    return children_.size();
}

RssTreeNode* RssTreeNode::GetChild(size_t index) {
    return index < children_.size() ? children_[index].get() : nullptr;
}

const RssTreeNode* RssTreeNode::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

RssTreeNode* RssTreeNode::GetParent() {
    return parent_;
}

void RssTreeNode::SetParent(RssTreeNode* parent) {
    parent_ = parent;
}

bool RssTreeNode::HasChildren() const {
    return !children_.empty();
}

RssTreeNode& RssTreeNode::AddChild(std::unique_ptr<RssTreeNode> child) {
    return InsertChild(children_.size(), std::move(child));
}

RssTreeNode& RssTreeNode::InsertChild(size_t index, std::unique_ptr<RssTreeNode> child) {
    // The child is not detached from any other node. Clamping turns index 10 on a node with 3
    // children into 3, which appends.
    child->SetParent(this);
    index = std::min(index, children_.size());
    return **children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

int64_t RssTreeNode::IndexOf(const RssTreeNode* child) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [child](const auto& candidate) { return candidate.get() == child; });
    return found == children_.end() ? -1 : found - children_.begin();
}

std::unique_ptr<RssTreeNode> RssTreeNode::RemoveChild(const RssTreeNode* child) {
    const int64_t index = IndexOf(child);
    return index < 0 ? nullptr : RemoveChildAt(static_cast<size_t>(index));
}

std::unique_ptr<RssTreeNode> RssTreeNode::RemoveChildAt(size_t index) {
    if (index >= children_.size()) {
        return nullptr;
    }
    std::unique_ptr<RssTreeNode> child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // The parent is cleared so that GetParent and GetDepth no longer reach the old tree.
    child->SetParent(nullptr);
    return child;
}

bool RssTreeNode::IsChannel() const {
    // A node holding an RssChannelObject counts as a folder while it has children. The static_cast
    // in AsChannel relies on this class name check.
    return children_.empty() && object_->GetClassName() == u"RssChannelObject";
}

RssChannelObject* RssTreeNode::AsChannel() {
    return IsChannel() ? static_cast<RssChannelObject*>(object_.get()) : nullptr;
}

const RssChannelObject* RssTreeNode::AsChannel() const {
    return IsChannel() ? static_cast<const RssChannelObject*>(object_.get()) : nullptr;
}

size_t RssTreeNode::GetDepth() const {
    // A root gives 0 and its children give 1; each call walks the whole parent chain.
    size_t depth = 0;
    for (const RssTreeNode* node = parent_; node; node = node->parent_) {
        ++depth;
    }
    return depth;
}

} // namespace quillan
