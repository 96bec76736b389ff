#pragma once

#include "model/RssObject.h"

#include <memory>
#include <ranges>
#include <span>
#include <vector>

namespace quillan {

class RssChannelObject;
class RssTreeNode;

// Turns an owning child pointer into a pointer to a const node.
struct ConstNodeOf {
    const RssTreeNode* operator()(const std::unique_ptr<RssTreeNode>& node) const { return node.get(); }
};

// A const node's children, handed out as const nodes.
using ConstChildren =
    std::ranges::transform_view<std::ranges::ref_view<const std::vector<std::unique_ptr<RssTreeNode>>>,
                                ConstNodeOf>;

// A node of the subscription tree: owns one object and its child nodes, and knows its parent.
// Destroying a node destroys its whole subtree without recursion, so any depth is safe.
class RssTreeNode {
public:
    explicit RssTreeNode(std::unique_ptr<RssObject> object);
    virtual ~RssTreeNode();
    RssTreeNode(const RssTreeNode&) = delete;
    RssTreeNode& operator=(const RssTreeNode&) = delete;

    // A const node hands out only const objects and nodes.
    virtual RssObject& GetObject();
    const RssObject& GetObject() const { return *object_; }
    virtual void SetObject(std::unique_ptr<RssObject> object);
    virtual std::span<const std::unique_ptr<RssTreeNode>> GetChildren();
    ConstChildren GetChildren() const { return ConstChildren(children_, ConstNodeOf()); }
    virtual size_t GetChildCount() const;
    virtual RssTreeNode* GetChild(size_t index);
    const RssTreeNode* GetChild(size_t index) const;
    virtual RssTreeNode* GetParent();
    const RssTreeNode* GetParent() const { return parent_; }
    virtual void SetParent(RssTreeNode* parent);
    virtual bool HasChildren() const;
    virtual RssTreeNode& AddChild(std::unique_ptr<RssTreeNode> child);
    // An index at or past the end appends.
    virtual RssTreeNode& InsertChild(size_t index, std::unique_ptr<RssTreeNode> child);
    // -1 when the node is not a child of this one.
    virtual int64_t IndexOf(const RssTreeNode* child) const;
    // Detaches the child and hands it back; null when it is not a child of this one.
    virtual std::unique_ptr<RssTreeNode> RemoveChild(const RssTreeNode* child);
    virtual std::unique_ptr<RssTreeNode> RemoveChildAt(size_t index);
    // The number of ancestors.
    virtual size_t GetDepth() const;

    // Typed access to the object, null when it is of another class.
    template <typename ObjectType> ObjectType* As() { return dynamic_cast<ObjectType*>(object_.get()); }
    template <typename ObjectType> const ObjectType* As() const {
        return dynamic_cast<const ObjectType*>(object_.get());
    }

    // Whether the node is a channel: a node without children whose object's class name is
    // exactly "RssChannelObject". Every other node, an empty one included, is a folder. This is
    // the one test by which the views, the store file and the exports tell the two apart.
    bool IsChannel() const;
    // The node's channel, null when the node is a folder.
    RssChannelObject* AsChannel();
    const RssChannelObject* AsChannel() const;

private:
    std::vector<std::unique_ptr<RssTreeNode>> children_;
    RssTreeNode* parent_ = nullptr;
    std::unique_ptr<RssObject> object_;
};

} // namespace quillan
