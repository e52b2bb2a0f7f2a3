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

    // How many changes of this node lie on the chain of causes of the change
    // that is being passed on now (the propagation keeps the count): a new
    // change of the node while it is above 0 has come round in a circle.
    int32_t GetChangesBeingPassedOn() const { return changesBeingPassedOn_; }
    void AddChangesBeingPassedOn(int32_t delta) { changesBeingPassedOn_ += delta; }

protected:
    MutableExpressionNode() = default;

private:
    ExpressionListenerSet listeners_;  // not owned
    int32_t changesBeingPassedOn_ = 0;
};

}  // namespace tesk
