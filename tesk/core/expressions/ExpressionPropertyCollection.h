#pragma once

// The named expression properties of one element, in creation order; each
// entry holds one reference. Identifiers resolve here through the
// expression context.

#include "tesk/base/PointerArray.h"
#include "tesk/core/expressions/IExpressionContext.h"

#include <cstdint>

namespace tesk {

class PropertyValue;

class ExpressionPropertyCollection : public IExpressionContext {
public:
    ExpressionPropertyCollection() noexcept = default;
    ExpressionPropertyCollection(const ExpressionPropertyCollection&) = delete;
    ExpressionPropertyCollection& operator=(const ExpressionPropertyCollection&) = delete;

    // A new reference to the property of that name, or null.
    void LookupProperty(ExpressionNodeRef& out, const wchar_t* name) override;
    virtual ~ExpressionPropertyCollection();
    // Takes the property out of the collection and makes it undefined, so that
    // expressions still holding it see the change; whether its value changed.
    virtual bool UndefineProperty(const wchar_t* name);

    int32_t GetCount() const { return properties_.GetCount(); }
    PropertyValue* At(int32_t index) const { return static_cast<PropertyValue*>(properties_.At(index)); }

    // No new reference; null for an empty name or none of that name.
    PropertyValue* Find(const wchar_t* name) const;
    // A new reference the caller releases: the property, made undefined when
    // missing; null when memory runs out.
    PropertyValue* GetOrCreate(const wchar_t* name);
    // False when no property can be made or the value did not change.
    bool SetString(const wchar_t* name, const wchar_t* text);
    bool SetNumber(const wchar_t* name, int32_t value);
    bool SetBoolean(const wchar_t* name, bool value);

private:
    PointerArray properties_;
};

}  // namespace tesk
