#include "tesk/core/elements/Binding.h"

#include "tesk/core/elements/ObjectWithProperties.h"
#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/ExpressionRebuilder.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>
#include <utility>

namespace tesk {

Binding* Binding::Create(ObjectWithProperties* owner, const wchar_t* propertyName, ExpressionNode* expression)
{
    if (!owner || !expression)
        return nullptr;
    auto* binding = new (std::nothrow) Binding();
    if (!binding)
        return nullptr;
    if (!binding->propertyName_.Assign(propertyName)) {
        binding->ReleaseListener();
        return nullptr;
    }
    binding->owner_ = owner;
    binding->expression_.Assign(expression);
    binding->listening_ = expression->AddListener(binding);
    return binding;
}

Binding::~Binding()
{
    Detach();
}

void Binding::ReleaseListener()
{
    if (--refCount_ == 0)
        delete this;
}

void Binding::Detach()
{
    if (listening_) {
        listening_ = false;
        expression_->RemoveListener(this);
    }
    owner_ = nullptr;
}

int32_t Binding::Apply()
{
    pending_ = false;
    if (!owner_ || !expression_)
        return kErrorNone;
    return owner_->SetProperty(propertyName_.CStr(), expression_->GetText());
}

void Binding::OnExpressionValueChanged(const ExpressionNodeRef&)
{
    // A later value the property rejects leaves it at its last accepted one.
    Apply();
}

bool Binding::Rebind(IExpressionContext* context, const wchar_t* changedName)
{
    if (!owner_ || !expression_)
        return pending_;
    if (changedName && *changedName && !expression_->ReferencesProperty(changedName))
        return pending_;
    // The graph rebuilt in the context is what parsing the expression's
    // description there gives; an expression that cannot be resolved there
    // keeps the nodes it has.
    ExpressionNodeRef rebuilt = RebuildExpression(expression_.Get(), context);
    if (!rebuilt || rebuilt == expression_)
        return pending_;
    if (listening_)
        expression_->RemoveListener(this);
    expression_ = std::move(rebuilt);
    pending_ = true;
    listening_ = expression_->AddListener(this);
    return pending_;
}

}  // namespace tesk
