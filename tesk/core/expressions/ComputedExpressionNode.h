#pragma once

// A node whose value is computed from its operands and cached. The cache
// state tells a propagation pass what the node has already done, so that each
// node recomputes at most once per change and tells its listeners at most once.

#include "tesk/core/expressions/ExpressionValue.h"
#include "tesk/core/expressions/MutableExpressionNode.h"

#include <cstdint>

namespace tesk {

enum ExpressionCacheState : int32_t {
    ExpressionCacheStateValid = 0,
    ExpressionCacheStateInvalid = 1,
    ExpressionCacheStateRecomputedUnchanged = 2,
    ExpressionCacheStateRecomputedChanged = 3,
    ExpressionCacheStateChangeNotified = 4,
};

class ComputedExpressionNode;

// Told of every recomputation a change makes (not of a node's first value),
// for measuring what a propagation costs; null by default.
using ExpressionRecomputeObserver = void (*)(ComputedExpressionNode* node);
ExpressionRecomputeObserver SetExpressionRecomputeObserver(ExpressionRecomputeObserver observer);

class ComputedExpressionNode : public MutableExpressionNode {
public:
    void OnExpressionMarkCachedValueInvalid() override;
    void OnExpressionMarkCachedValueValid() override;
    void OnExpressionValueChanged(const ExpressionNodeRef& source) override;

    bool IsNaN() override;
    const wchar_t* GetText() override;
    int32_t GetNumber() override;
    bool GetBoolean() override;
    ExpressionValueKind GetKind() override;
    // True when any operand, at any depth, is a property of that name.
    bool ReferencesProperty(const wchar_t* name) override;
    ComputedExpressionNode* AsComputedNode() override { return this; }

    // Computes the cached value from the operands; true when it changed.
    virtual bool Recompute() = 0;

    ExpressionCacheState GetCacheState() const { return cacheState_; }
    // Brings an invalid cached value up to date, operands first.
    void EnsureValue();

protected:
    ComputedExpressionNode() = default;

    ExpressionValue& CachedValue() { return cachedValue_; }

private:
    void RecomputeOnDemand();
    bool RecomputeForChange();

    ExpressionValue cachedValue_;
    ExpressionCacheState cacheState_ = ExpressionCacheStateValid;
};

}  // namespace tesk
