#pragma once

// A node whose value can change: it keeps the listeners to tell. Each
// registration counts as one reference on the node listened to.

#include "tesk/base/PointerArray.h"
#include "tesk/core/ExpressionNode.h"

#include <cstdint>

namespace tesk {

class MutableExpressionNode : public ExpressionNode {
public:
    // False for null or a listener already registered.
    bool AddListener(IExpressionListener* listener) override;
    // Removes the first registration of the listener.
    bool RemoveListener(IExpressionListener* listener) override;

    int32_t GetListenerCount() const { return listeners_.GetCount(); }
    IExpressionListener* GetListener(int32_t index) const
    {
        return static_cast<IExpressionListener*>(listeners_.At(index));
    }

protected:
    MutableExpressionNode() = default;
    ~MutableExpressionNode() override;

private:
    PointerArray listeners_;  // not owned
};

}  // namespace tesk
