/*
 * Stores node pointers in an array and holds one reference per entry, taken only after the append
 * succeeds and given back from the last entry to the first.
 */
#include "tesk/core/expressions/ExpressionNodeList.h"

#include "tesk/core/expressions/ExpressionNode.h"

namespace tesk {

ExpressionNodeList::~ExpressionNodeList()
{
    ReleaseAll();
    items_.FreeStorage();
}

bool ExpressionNodeList::Append(ExpressionNode* node)
{
    if (!node || !items_.Append(node))
        return false;
    node->Retain();
    return true;
}

void ExpressionNodeList::ReleaseAll()
{
    while (items_.GetCount() > 0)
        static_cast<ExpressionNode*>(items_.RemoveAt(items_.GetCount() - 1))->Release();
}

}  // namespace tesk
