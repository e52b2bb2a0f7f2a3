/*
 * Keeps a node's listener list and ties each registration to one reference on the node, so a node
 * with listeners stays alive.
 */
#include "tesk/core/MutableExpressionNode.h"

namespace tesk {

MutableExpressionNode::~MutableExpressionNode()
{
    listeners_.FreeStorage();
}

bool MutableExpressionNode::AddListener(IExpressionListener* listener)
{
    if (!listener || listeners_.IndexOf(listener) >= 0)
        return false;
    if (!listeners_.Append(listener))
        return false;
    Retain();
    return true;
}

bool MutableExpressionNode::RemoveListener(IExpressionListener* listener)
{
    const int32_t index = listeners_.IndexOf(listener);
    if (!listener || index < 0)
        return false;
    listeners_.RemoveAt(index);
    // Released last, since this may be the final reference.
    Release();
    return true;
}

}  // namespace tesk
