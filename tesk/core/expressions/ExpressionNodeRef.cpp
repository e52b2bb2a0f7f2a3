/*
 * Keeps a node's count in step with the handles that point at it: copies retain, moves transfer,
 * and destruction releases.
 */
#include "tesk/core/expressions/ExpressionNodeRef.h"

#include "tesk/core/expressions/ExpressionNode.h"

namespace tesk {

ExpressionNodeRef::ExpressionNodeRef(ExpressionNode* node) : node_(node)
{
    if (node_)
        node_->Retain();
}

ExpressionNodeRef::ExpressionNodeRef(const ExpressionNodeRef& other) : ExpressionNodeRef(other.node_) {}

ExpressionNodeRef& ExpressionNodeRef::operator=(const ExpressionNodeRef& other)
{
    Assign(other.node_);
    return *this;
}

ExpressionNodeRef& ExpressionNodeRef::operator=(ExpressionNodeRef&& other) noexcept
{
    // Moving onto itself must not clear the pointer. The new node is in place before the old one
    // is released, because that release can run destructors.
    if (this != &other) {
        ExpressionNode* old = node_;
        node_ = other.node_;
        other.node_ = nullptr;
        if (old)
            old->Release();
    }
    return *this;
}

ExpressionNodeRef::~ExpressionNodeRef()
{
    Reset();
}

ExpressionNodeRef ExpressionNodeRef::Adopt(ExpressionNode* node)
{
    ExpressionNodeRef ref;
    ref.node_ = node;
    return ref;
}

void ExpressionNodeRef::Reset()
{
    ExpressionNode* old = node_;
    node_ = nullptr;
    if (old)
        old->Release();
}

void ExpressionNodeRef::Assign(ExpressionNode* node)
{
    // Retaining first keeps the node alive when it is the one already held, or is held only by the
    // old node.
    if (node)
        node->Retain();
    ExpressionNode* old = node_;
    node_ = node;
    if (old)
        old->Release();
}

}  // namespace tesk
