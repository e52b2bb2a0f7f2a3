#pragma once

// The process-wide expression properties at the end of every lookup chain and
// the parser's default context. Every name that reaches it resolves: a name
// not seen before becomes a new undefined property.

#include "tesk/core/expressions/ExpressionPropertyCollection.h"

namespace tesk {

class GlobalExpressionPropertyCollection : public ExpressionPropertyCollection {
public:
    GlobalExpressionPropertyCollection() noexcept = default;

    void LookupProperty(ExpressionNodeRef& out, const wchar_t* name) override;
    // Makes the property undefined; it stays in the collection.
    bool UndefineProperty(const wchar_t* name) override;
};

// Built on first use; the framework's exit clean-up destroys it, and a later
// use builds a new, empty one.
GlobalExpressionPropertyCollection& GetGlobalExpressionPropertyCollection();

}  // namespace tesk
