/*
 * Converts property text to typed values and back, one adapter per value type, for use in property
 * tables. Parsing reports success separately from the value and writes the output only on success,
 * so a rejected text leaves the caller's value as it was. Formatting passes on the result of the
 * string or conversion call.
 */
#include "tesk/core/elements/PropertyAdapters.h"

#include "tesk/base/CursorNames.h"
#include "tesk/base/ValueConversions.h"

namespace tesk {

// The flag carries the outcome because false is itself a valid parsed value.
bool BoolAdapter::Parse(const wchar_t* text, Value& value)
{
    bool ok = false;
    const bool parsed = ParseBool(text, ok);
    if (ok)
        value = parsed;
    return ok;
}

bool BoolAdapter::Format(Value value, WideString& out)
{
    return out.Assign(FormatBool(value));
}

// Zero cannot signal failure here, as it is in range; hence the separate flag.
bool NonNegativeIntAdapter::Parse(const wchar_t* text, Value& value)
{
    bool ok = false;
    const int32_t parsed = ParseNonNegativeInt(text, ok);
    if (ok)
        value = parsed;
    return ok;
}

bool NonNegativeIntAdapter::Format(Value value, WideString& out)
{
    return FormatInt(value, out);
}

bool PositiveIntAdapter::Parse(const wchar_t* text, Value& value)
{
    bool ok = false;
    const int32_t parsed = ParsePositiveInt(text, ok);
    if (ok)
        value = parsed;
    return ok;
}

bool IntAdapter::Parse(const wchar_t* text, Value& value)
{
    bool ok = false;
    const int32_t parsed = ParseInt(text, ok);
    if (ok)
        value = parsed;
    return ok;
}

// Takes any text as it is and cannot fail, so a check of the content is up to the setter.
bool TextAdapter::Parse(const wchar_t* text, Value& value)
{
    value = text;
    return true;
}

bool TextAdapter::Format(Value value, WideString& out)
{
    return out.Assign(value);
}

bool DimensionAdapter::Parse(const wchar_t* text, Value& value)
{
    bool ok = false;
    const Dimension parsed = ParseDimension(text, ok);
    if (ok)
        value = parsed;
    return ok;
}

bool DimensionAdapter::Format(Value value, WideString& out)
{
    return FormatDimension(value, out);
}

bool FloatAdapter::Parse(const wchar_t* text, Value& value)
{
    bool ok = false;
    const float parsed = ParseFloat(text, ok);
    if (ok)
        value = parsed;
    return ok;
}

bool FloatAdapter::Format(Value value, WideString& out)
{
    return FormatFloat(value, out);
}

// An unknown cursor name is reported through found and leaves value untouched.
bool CursorAdapter::Parse(const wchar_t* text, Value& value)
{
    bool found = false;
    const int32_t parsed = ParseCursorName(text, found);
    if (found)
        value = parsed;
    return found;
}

bool CursorAdapter::Format(Value value, WideString& out)
{
    return out.Assign(GetCursorName(value));
}

}  // namespace tesk
