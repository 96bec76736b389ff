#pragma once

#include "model/RssObject.h"

#include <memory>
#include <vector>

namespace quillan {

// A node of the subscription tree: owns one object and its child nodes, and knows its parent.
// Destroying a node destroys its whole subtree without recursion, so any depth is safe.
class RssTreeNode {
public:
    explicit RssTreeNode(std::unique_ptr<RssObject> object);
    virtual ~RssTreeNode();
    RssTreeNode(const RssTreeNode&) = delete;
    RssTreeNode& operator=(const RssTreeNode&) = delete;

    virtual RssObject& GetObject() const;
    virtual void SetObject(std::unique_ptr<RssObject> object);
    virtual const std::vector<std::unique_ptr<RssTreeNode>>& GetChildren() const;
    virtual size_t GetChildCount() const;
    virtual RssTreeNode* GetChild(size_t index) const;
    virtual RssTreeNode* GetParent() const;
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
    template <typename ObjectType> ObjectType* As() const { return dynamic_cast<ObjectType*>(object_.get()); }

private:
    std::vector<std::unique_ptr<RssTreeNode>> children_;
    RssTreeNode* parent_ = nullptr;
    std::unique_ptr<RssObject> object_;
};

} // namespace quillan
