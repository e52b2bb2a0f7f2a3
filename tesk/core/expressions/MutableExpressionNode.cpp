/*
 * Ties the node's lifetime to its listeners: a successful registration takes a reference and its
 * removal gives it back.
 */
#include "tesk/core/expressions/MutableExpressionNode.h"

namespace tesk {

bool MutableExpressionNode::AddListener(IExpressionListener* listener)
{
    if (!listeners_.Add(listener))
        return false;
    Retain();
    return true;
}

bool MutableExpressionNode::RemoveListener(IExpressionListener* listener)
{
    if (!listeners_.Remove(listener))
        return false;
    // This may be the last reference, so no member is touched after it.
    Release();
    return true;
}

}  // namespace tesk
