#pragma once

// What an expression node tells the nodes and bindings that depend on it while
// a change runs through the graph: mark your cache invalid, the value of this
// input changed, mark your cache valid again.

namespace tesk {

class ExpressionNodeRef;

class IExpressionListener {
public:
    virtual void OnExpressionMarkCachedValueInvalid() = 0;
    virtual void OnExpressionMarkCachedValueValid() = 0;
    virtual void OnExpressionValueChanged(const ExpressionNodeRef& source) = 0;
    // A propagation pass holds every listener it is going to call until the
    // pass ends, so one that another listener removes or deletes meanwhile is
    // never called after it has been freed.
    virtual void RetainListener() = 0;
    virtual void ReleaseListener() = 0;

protected:
    ~IExpressionListener() = default;
};

}  // namespace tesk
