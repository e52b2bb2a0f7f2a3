#pragma once

// The root of everything markup can create and configure by property name:
// elements and markup resources. Derived classes answer from their own
// property table first and pass unknown names to their base.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

class BindingList;
class IExpressionContext;

class ObjectWithProperties {
public:
    ObjectWithProperties() noexcept = default;
    ObjectWithProperties(const ObjectWithProperties&) = delete;
    ObjectWithProperties& operator=(const ObjectWithProperties&) = delete;
    virtual ~ObjectWithProperties();

    // A framework error code; 3 when the name is unknown.
    virtual int32_t SetProperty(const wchar_t* name, const wchar_t* text);
    // Appends the names of every property, the most derived class's first.
    virtual void EnumPropertyNames(PointerArray& names);
    // False for an unknown or write-only property; out is then untouched.
    virtual bool GetProperty(const wchar_t* name, WideString& out);

    // The bindings of the object's properties, null until the first binding.
    BindingList* GetBindingList() const { return bindingList_; }
    // Binding maintenance; defined with the binding engine.
    bool EnsureBindingList();
    void RemoveBinding(const wchar_t* name);
    void RebindAll(IExpressionContext* context, const wchar_t* changedName);

protected:
    BindingList* bindingList_ = nullptr;  // owned
};

}  // namespace tesk
