// ObjectWithProperties: the binding maintenance on the object's binding list.
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/BindingList.h"
#include "tesk/core/elements/ObjectWithProperties.h"

#include <new>

namespace tesk {

// Creates the list on the first call and keeps it for later ones. The nothrow form turns lack of
// memory into false, so check the result before using the list.
bool ObjectWithProperties::EnsureBindingList()
{
    if (!bindingList_)
        bindingList_ = new (std::nothrow) BindingList(this);
    return bindingList_ != nullptr;
}

void ObjectWithProperties::RemoveBinding(const wchar_t* name)
{
    if (StrIsEmpty(name) || !bindingList_)
        return;
    bindingList_->Remove(name);
}

// Without a list there is nothing to rebind.
void ObjectWithProperties::RebindAll(IExpressionContext* context, const wchar_t* changedName)
{
    if (bindingList_)
        bindingList_->Rebind(context, changedName);
}

}  // namespace tesk
