#pragma once

// Value adapters between property texts and typed values, and the row builders
// that bind an adapter to a class's setter and getter:
//
//     MakeProperty<BoolAdapter, &Element::SetFillHorizontal, &Element::GetFillHorizontal>(L"FillHorizontal")
//
// A setter takes the adapter's value and returns a framework error code; a
// getter is a const member returning the value.

#include "tesk/base/NameValueTable.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/ObjectWithProperties.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <cstdint>

namespace tesk {

struct BoolAdapter {
    using Value = bool;
    // Leading blanks, then exactly "true" or "false".
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out);
};

struct NonNegativeIntAdapter {
    using Value = int32_t;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out);
};

struct PositiveIntAdapter {
    using Value = int32_t;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out) { return NonNegativeIntAdapter::Format(value, out); }
};

struct IntAdapter {
    using Value = int32_t;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out) { return NonNegativeIntAdapter::Format(value, out); }
};

// The text passes unchanged, null for an absent text.
struct TextAdapter {
    using Value = const wchar_t*;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out);
};

struct DimensionAdapter {
    using Value = Dimension;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out);
};

// Invariant locale both ways.
struct FloatAdapter {
    using Value = float;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out);
};

// Colour names, "#rrggbb" and named colours; formats the name or "#RRGGBB".
struct ColorAdapter {
    using Value = ColorValue;
    static bool Parse(const wchar_t* text, Value& value)
    {
        bool ok = false;
        value = ColorValue::Parse(text, ok);
        return ok;
    }
    static bool Format(Value value, WideString& out) { return FormatColor(value, out); }
};

// Names of the cursor-name table; values are system cursor ids, 0 the default.
struct CursorAdapter {
    using Value = int32_t;
    static bool Parse(const wchar_t* text, Value& value);
    static bool Format(Value value, WideString& out);
};

// Names match exactly; a value without a name formats as the empty text.
template <const NameTable& Table>
struct EnumAdapter {
    using Value = int32_t;
    static bool Parse(const wchar_t* text, Value& value)
    {
        bool found = false;
        const int32_t parsed = LookupValueByName(text, Table.entries, Table.count, found);
        if (found)
            value = parsed;
        return found;
    }
    static bool Format(Value value, WideString& out)
    {
        return out.Assign(LookupNameByValue(value, Table.entries, Table.count));
    }
};

namespace property_detail {

template <class MemberPointer>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using Type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using Type = C;
};

template <class Adapter, auto Setter, class Class>
int32_t SetThroughAdapter(ObjectWithProperties& object, const wchar_t* text)
{
    typename Adapter::Value value {};
    if (!Adapter::Parse(text, value))
        return kErrorInvalidValue;
    return (static_cast<Class&>(object).*Setter)(value);
}

template <class Adapter, auto Getter, class Class>
bool GetThroughAdapter(ObjectWithProperties& object, WideString& out)
{
    return Adapter::Format((static_cast<const Class&>(object).*Getter)(), out);
}

}  // namespace property_detail

// Class is the class the row's objects are; name it when the setter and getter
// are inherited from a base that is not itself one of those objects (an empty
// accessor base), else it is the accessors' own class.
template <class Adapter, auto Setter, auto Getter,
    class Class = typename property_detail::MemberClass<decltype(Setter)>::Type>
constexpr PropertyEntry MakeProperty(const wchar_t* name)
{
    return PropertyEntry {name, &property_detail::SetThroughAdapter<Adapter, Setter, Class>,
        &property_detail::GetThroughAdapter<Adapter, Getter, Class>};
}

template <class Adapter, auto Setter>
constexpr PropertyEntry MakeWriteOnlyProperty(const wchar_t* name)
{
    using Class = typename property_detail::MemberClass<decltype(Setter)>::Type;
    return PropertyEntry {name, &property_detail::SetThroughAdapter<Adapter, Setter, Class>, nullptr};
}

}  // namespace tesk
