#pragma once

// One counted reference to an expression node, or none.

namespace tesk {

class ExpressionNode;

class ExpressionNodeRef {
public:
    ExpressionNodeRef() = default;
    // Takes a reference of its own on the node.
    explicit ExpressionNodeRef(ExpressionNode* node);
    ExpressionNodeRef(const ExpressionNodeRef& other);
    ExpressionNodeRef(ExpressionNodeRef&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    ExpressionNodeRef& operator=(const ExpressionNodeRef& other);
    ExpressionNodeRef& operator=(ExpressionNodeRef&& other) noexcept;
    ~ExpressionNodeRef();

    // Takes over a reference the caller already owns (a node just built).
    static ExpressionNodeRef Adopt(ExpressionNode* node);

    ExpressionNode* Get() const { return node_; }
    ExpressionNode* operator->() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }

    void Reset();
    // The new node is retained before the old one is released.
    void Assign(ExpressionNode* node);

    friend bool operator==(const ExpressionNodeRef& a, const ExpressionNodeRef& b) { return a.node_ == b.node_; }
    friend bool operator!=(const ExpressionNodeRef& a, const ExpressionNodeRef& b) { return a.node_ != b.node_; }

private:
    ExpressionNode* node_ = nullptr;
};

}  // namespace tesk
