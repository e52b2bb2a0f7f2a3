#pragma once

// A binding writes the text of an expression into a named property of its
// owner whenever the expression's value changes. It is the listener at the
// end of a chain of expression nodes.
//
// Bindings are counted: the owner's binding list holds one reference and a
// propagation pass holds one while it may still call the binding. A binding
// the list lets go of is detached at once (it stops listening and forgets its
// owner), so a pass that still holds it skips it instead of writing into an
// owner that may be gone.

#include "tesk/base/WideString.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/IExpressionListener.h"

#include <cstdint>

namespace tesk {

class ExpressionNode;
class IExpressionContext;
class ObjectWithProperties;

class Binding final : public IExpressionListener {
public:
    // One reference, the caller's; null when memory runs out.
    static Binding* Create(ObjectWithProperties* owner, const wchar_t* propertyName, ExpressionNode* expression);

    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    const wchar_t* GetPropertyName() const { return propertyName_.CStr(); }
    ExpressionNode* GetExpression() const { return expression_.Get(); }
    bool IsPending() const { return pending_; }
    bool IsDetached() const { return owner_ == nullptr; }

    // Sets the owner's property to the expression's text: the owner's code.
    // A detached binding writes nothing (0).
    int32_t Apply();
    // Resolves the expression's names anew in the context when it references
    // the changed name (any name when null or empty); an expression that moves
    // to other nodes is pending until applied. Returns the pending flag.
    bool Rebind(IExpressionContext* context, const wchar_t* changedName);
    // Stops listening and forgets the owner; for the list that lets go of it.
    void Detach();

    void OnExpressionMarkCachedValueInvalid() override {}
    void OnExpressionMarkCachedValueValid() override {}
    void OnExpressionValueChanged(const ExpressionNodeRef& source) override;
    void RetainListener() override { ++refCount_; }
    void ReleaseListener() override;

private:
    Binding() = default;
    ~Binding();

    ObjectWithProperties* owner_ = nullptr;  // not owned; null once detached
    WideString propertyName_;
    ExpressionNodeRef expression_;
    bool pending_ = false;
    bool listening_ = false;
    int32_t refCount_ = 1;
};

}  // namespace tesk
