#pragma once

// The bindings of one object's properties, at most one per property, in the
// order they were made.

#include "tesk/base/PointerArray.h"

#include <cstdint>

namespace tesk {

class Binding;
class ExpressionNode;
class IExpressionContext;
class ObjectWithProperties;

class BindingList {
public:
    explicit BindingList(ObjectWithProperties* owner) noexcept : owner_(owner) {}
    BindingList(const BindingList&) = delete;
    BindingList& operator=(const BindingList&) = delete;
    // Every binding is detached and let go.
    ~BindingList();

    int32_t GetCount() const { return bindings_.GetCount(); }
    Binding* At(int32_t index) const { return static_cast<Binding*>(bindings_.At(index)); }
    // The binding of the property (exact name), or -1.
    int32_t IndexOf(const wchar_t* propertyName) const;
    void Remove(const wchar_t* propertyName);
    // Replaces the property's binding and applies it at once. False when the
    // owner has no such property (the binding is dropped again) or memory
    // runs out; a first value the property rejects keeps the binding.
    bool Add(const wchar_t* propertyName, ExpressionNode* expression);
    // Every binding re-resolves its names; those whose expression moved are
    // then applied, in order.
    void Rebind(IExpressionContext* context, const wchar_t* changedName);

private:
    void RemoveAt(int32_t index);

    ObjectWithProperties* owner_;
    PointerArray bindings_;  // Binding*, one reference each
};

}  // namespace tesk
