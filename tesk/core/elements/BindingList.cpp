#include "tesk/core/elements/BindingList.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/Binding.h"
#include "tesk/core/elements/ObjectWithProperties.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/GrowableArray.h"

namespace tesk {

namespace {

// Holds a binding across a call that may run any code of the owner (its
// property setter), which may remove or replace that very binding.
class HeldBinding {
public:
    explicit HeldBinding(Binding* binding) : binding_(binding) { binding_->RetainListener(); }
    ~HeldBinding() { binding_->ReleaseListener(); }
    HeldBinding(const HeldBinding&) = delete;
    HeldBinding& operator=(const HeldBinding&) = delete;
    Binding* operator->() const { return binding_; }

private:
    Binding* binding_;
};

}  // namespace

BindingList::~BindingList()
{
    while (bindings_.GetCount() > 0)
        RemoveAt(bindings_.GetCount() - 1);
    bindings_.FreeStorage();
}

int32_t BindingList::IndexOf(const wchar_t* propertyName) const
{
    for (int32_t i = 0; i < bindings_.GetCount(); ++i) {
        if (StrEquals(At(i)->GetPropertyName(), propertyName))
            return i;
    }
    return -1;
}

void BindingList::RemoveAt(int32_t index)
{
    auto* binding = static_cast<Binding*>(bindings_.RemoveAt(index));
    if (!binding)
        return;
    binding->Detach();
    binding->ReleaseListener();
}

void BindingList::Remove(const wchar_t* propertyName)
{
    const int32_t index = IndexOf(propertyName);
    if (index >= 0)
        RemoveAt(index);
}

bool BindingList::Add(const wchar_t* propertyName, ExpressionNode* expression)
{
    Remove(propertyName);
    Binding* binding = Binding::Create(owner_, propertyName, expression);
    if (!binding)
        return false;
    if (!bindings_.Append(binding)) {
        binding->Detach();
        binding->ReleaseListener();
        return false;
    }
    HeldBinding held(binding);
    if (held->Apply() != kErrorNoSuchProperty)
        return true;
    // The setter may already have dropped or replaced it.
    const int32_t index = bindings_.IndexOf(binding);
    if (index >= 0)
        RemoveAt(index);
    return false;
}

void BindingList::Rebind(IExpressionContext* context, const wchar_t* changedName)
{
    // Applying runs the owner's setters: work on a held copy of the list so
    // that bindings removed or added meanwhile neither vanish under the walk
    // nor join it.
    GrowableArray<Binding*> held;
    if (!held.Reserve(bindings_.GetCount()))
        return;
    for (int32_t i = 0; i < bindings_.GetCount(); ++i) {
        At(i)->RetainListener();
        held.Push(At(i));
    }
    bool anyPending = false;
    for (int32_t i = 0; i < held.GetCount(); ++i) {
        if (held[i]->Rebind(context, changedName))
            anyPending = true;
    }
    if (anyPending) {
        for (int32_t i = 0; i < held.GetCount(); ++i) {
            if (held[i]->IsPending() && !held[i]->IsDetached())
                held[i]->Apply();
        }
    }
    for (int32_t i = 0; i < held.GetCount(); ++i)
        held[i]->ReleaseListener();
}

}  // namespace tesk
