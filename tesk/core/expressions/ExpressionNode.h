#pragma once

// The base of every expression node: a reference count, the five views of the
// node's value, its canonical description and its listener registration.
// Nodes are shared between expressions and live while references to them
// exist. Every walk over the operands of a graph (description, property
// search, recomputation, release) runs on a work stack of its own rather than
// on the machine stack, so a chain of any length cannot overflow it.

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/ExpressionValue.h"
#include "tesk/core/expressions/IExpressionListener.h"

#include <cstdint>

namespace tesk {

class ComputedExpressionNode;
class IExpressionContext;

class ExpressionNode : public IExpressionListener {
public:
    ExpressionNode(const ExpressionNode&) = delete;
    ExpressionNode& operator=(const ExpressionNode&) = delete;

    void Retain() { ++refCount_; }
    // At zero the node is destroyed; nodes that die with it are destroyed
    // one after the other, not nested.
    void Release();
    int32_t GetRefCount() const { return refCount_; }

    void OnExpressionMarkCachedValueInvalid() override {}
    void OnExpressionMarkCachedValueValid() override {}
    void OnExpressionValueChanged(const ExpressionNodeRef&) override {}
    void RetainListener() override { Retain(); }
    void ReleaseListener() override { Release(); }

    virtual bool IsNaN() = 0;
    // Owned by the node, valid until its value changes.
    virtual const wchar_t* GetText() = 0;
    virtual int32_t GetNumber() = 0;
    virtual bool GetBoolean() = 0;
    virtual ExpressionValueKind GetKind() = 0;
    virtual bool ReferencesProperty(const wchar_t* name) = 0;
    virtual bool AddListener(IExpressionListener*) { return false; }
    virtual bool RemoveListener(IExpressionListener*) { return false; }

    // The canonical text of the expression, which parses back into this node
    // within the same context. Built on demand, so that a long expression
    // costs memory in proportion to its length. False when memory runs out.
    bool Describe(WideString& out);

    // The operands, in the order of the description.
    virtual int32_t GetInputCount() const { return 0; }
    virtual ExpressionNode* GetInput(int32_t) const { return nullptr; }
    // Part i of the description comes before operand i; the part after the
    // last operand closes it. A node without operands has one part.
    virtual bool AppendDescriptionPart(WideString& out, int32_t part) = 0;
    virtual ComputedExpressionNode* AsComputedNode() { return nullptr; }
    // The node of the same kind over these operands (GetInputCount of them),
    // with property names resolved in the context: what parsing the
    // description in that context gives. A constant is itself; null when a
    // name does not resolve or memory runs out.
    virtual ExpressionNodeRef Rebuild(ExpressionNode* const* inputs, IExpressionContext* context);

protected:
    ExpressionNode() = default;
    virtual ~ExpressionNode() = default;

private:
    int32_t refCount_ = 1;
};

}  // namespace tesk
