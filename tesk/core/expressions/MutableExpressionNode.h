#pragma once

// A node whose value can change: it keeps the listeners to tell. Each
// registration counts as one reference on the node listened to.

#include "tesk/core/expressions/ExpressionListenerSet.h"
#include "tesk/core/expressions/ExpressionNode.h"

#include <cstdint>

namespace tesk {

class MutableExpressionNode : public ExpressionNode {
public:
    // False for null or a listener already registered.
    bool AddListener(IExpressionListener* listener) override;
    // Removes the first registration of the listener.
    bool RemoveListener(IExpressionListener* listener) override;

    int32_t GetListenerCount() const { return listeners_.GetCount(); }
    // The listeners in registration order, with null where one was removed.
    const ExpressionListenerSet& GetListeners() const { return listeners_; }

protected:
    MutableExpressionNode() = default;

private:
    friend class ExpressionChangeQueue;

    // While a propagation runs, the first of its groups of this node's
    // changes (-1: none). Declared first, so that the 64-bit build puts it in
    // the padding after the reference count.
    int32_t changeGroup_ = -1;
    ExpressionListenerSet listeners_;  // not owned
};

// Every property and every computed node is one.
#if defined(_WIN64)
static_assert(sizeof(MutableExpressionNode) == 48, "the node, its changes' group and its listener set");
#else
static_assert(sizeof(MutableExpressionNode) == 32, "the node, its changes' group and its listener set");
#endif

}  // namespace tesk
