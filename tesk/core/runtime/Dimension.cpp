/*
 * Converts layout lengths between text and one signed number whose sign tells the unit.
 */
#include "tesk/core/runtime/Dimension.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"

namespace tesk {

int32_t Dimension::ToPixels() const
{
    if (value_ == kUnbounded)
        return kUnbounded;
    // -N for raw pixels; value_ is never INT_MIN because parsing negates a non-negative number.
    return value_ < 0 ? -value_ : value_;
}

Dimension ParseDimension(const wchar_t* text, bool& ok)
{
    ok = false;
    if (StrIsEmpty(text))
        return Dimension();
    if (text[0] == L'@') {
        const int32_t raw = ParseNonNegativeInt(text + 1, ok);
        // "@12" is stored as -12. "@0" becomes plain 0, equal to a logical 0, and is formatted
        // back as "0".
        return ok ? Dimension(-raw) : Dimension();
    }
    const int32_t logical = ParseNonNegativeInt(text, ok);
    return ok ? Dimension(logical) : Dimension();
}

bool FormatDimension(Dimension value, WideString& out)
{
    const int32_t raw = value.GetValue();
    if (raw >= 0)
        return FormatInt(raw, out);
    // Built in a separate string because the '@' must come first: -12 gives the digits "12", then
    // "@12".
    WideString digits;
    if (!FormatInt(-raw, digits) || !out.Assign(L"@"))
        return false;
    return out.Append(digits);
}

}  // namespace tesk
