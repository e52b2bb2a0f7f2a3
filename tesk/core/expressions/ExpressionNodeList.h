#pragma once

// A list of expression nodes, each entry holding one reference.

#include "tesk/base/PointerArray.h"

#include <cstdint>

namespace tesk {

class ExpressionNode;

class ExpressionNodeList {
public:
    ExpressionNodeList() = default;
    ExpressionNodeList(const ExpressionNodeList&) = delete;
    ExpressionNodeList& operator=(const ExpressionNodeList&) = delete;
    ~ExpressionNodeList();

    int32_t GetCount() const { return items_.GetCount(); }
    ExpressionNode* At(int32_t index) const { return static_cast<ExpressionNode*>(items_.At(index)); }
    ExpressionNode* const* GetItems() const { return reinterpret_cast<ExpressionNode* const*>(items_.GetItems()); }

    // Retains the node; a null node or a failed append adds nothing (false).
    bool Append(ExpressionNode* node);
    void ReleaseAll();

private:
    PointerArray items_;
};

}  // namespace tesk
