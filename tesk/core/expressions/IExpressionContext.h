#pragma once

// Resolves the identifiers of an expression to the nodes of named expression
// properties. Elements, the expression-property collections and the global
// collection implement it; the parser asks it for every identifier.

namespace tesk {

class ExpressionNodeRef;

class IExpressionContext {
public:
    // Leaves out holding the property's node (a new reference), or null when
    // the name is not known here.
    virtual void LookupProperty(ExpressionNodeRef& out, const wchar_t* name) = 0;

protected:
    // Contexts are never deleted through this interface.
    ~IExpressionContext() = default;
};

}  // namespace tesk
