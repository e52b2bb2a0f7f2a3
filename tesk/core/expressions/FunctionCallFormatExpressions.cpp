/*
 * Computes the functions that format numbers, dates, times and byte counts as text for a locale.
 * Each Recompute() reads its argument nodes, writes the cached value and returns whether it
 * changed. They share one convention: a wrong argument count or an unusable argument gives
 * undefined, while a formatting call that fails on accepted input gives an empty string. Dates and
 * times go through one template that differs only in its style table and formatting call.
 */
#include "tesk/core/expressions/FunctionCallFormatExpressions.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/base/WideString.h"

#include <windows.h>

namespace tesk {

namespace {

constexpr LCID kUserDefaultLocale = 1024;

// The locale of an optional argument: the user's default when it is absent,
// false when it is NaN.
bool ReadLocale(const ExpressionNodeList& arguments, int32_t index, LCID& locale)
{
    locale = kUserDefaultLocale;
    // The argument at index exists only when the count is above it.
    if (arguments.GetCount() <= index)
        return true;
    ExpressionNode* argument = arguments.At(index);
    if (argument->IsNaN())
        return false;
    // The numeric view is used, so the string "1031" selects the same locale as the number 1031.
    locale = static_cast<LCID>(argument->GetNumber());
    return true;
}

// Date and time share everything but the styles and the formatting call.
struct StyleFlag {
    const wchar_t* name;
    DWORD flags;
};

// Arguments are the ISO text, an optional style name and an optional locale. The table size N is
// deduced from the array, and format returns false when it could not produce text.
template <size_t N, class Format>
bool FormatIsoDateOrTime(
    const ExpressionNodeList& arguments, ExpressionValue& value, const StyleFlag (&styles)[N], Format format)
{
    if (arguments.GetCount() < 1 || arguments.GetCount() > 3)
        return value.SetUndefined();
    SYSTEMTIME time;
    bool ok = false;
    // The parser reports through both its return value and ok, and time is used only when both are
    // true.
    if (!ParseIsoDateTime(arguments.At(0)->GetText(), time, ok) || !ok)
        return value.SetUndefined();
    // The first table entry is the default, so reordering a table changes what a call without a
    // style shows.
    DWORD flags = styles[0].flags;
    if (arguments.GetCount() >= 2) {
        const wchar_t* style = arguments.At(1)->GetText();
        bool known = false;
        for (const StyleFlag& entry : styles) {
            if (StrEquals(style, entry.name)) {
                flags = entry.flags;
                known = true;
                break;
            }
        }
        // A style that was given but is not in the table does not fall back to the default.
        if (!known)
            return value.SetUndefined();
    }
    LCID locale;
    if (!ReadLocale(arguments, 2, locale))
        return value.SetUndefined();
    WideString text;
    if (!format(text, locale, flags, time))
        return value.SetString(L"");
    return value.SetString(text.CStr());
}

// The names are what an expression passes as its second argument, so renaming one makes existing
// expressions that use it undefined.
constexpr StyleFlag kDateStyles[] = {
    {L"ShortDate", DATE_SHORTDATE},
    {L"LongDate", DATE_LONGDATE},
};

constexpr StyleFlag kTimeStyles[] = {
    {L"HoursMinutesSeconds", 0},
    {L"HoursMinutes", TIME_NOSECONDS},
    {L"Hours", TIME_NOMINUTESORSECONDS},
};

}  // namespace

bool FunctionCallFormatNumberExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    if (arguments.GetCount() < 1 || arguments.GetCount() > 2)
        return CachedValue().SetUndefined();
    ExpressionNode* number = arguments.At(0);
    LCID locale;
    // A NaN number is caught first, and the locale argument is then not read at all.
    if (number->IsNaN() || !ReadLocale(arguments, 1, locale))
        return CachedValue().SetUndefined();
    WideString text;
    if (!text.FormatInteger(true, locale, number->GetNumber()))
        return CachedValue().SetString(L"");
    return CachedValue().SetString(text.CStr());
}

bool FunctionCallFormatIso8601DateExpression::Recompute()
{
    return FormatIsoDateOrTime(
        GetArguments(), CachedValue(), kDateStyles, [](WideString& text, LCID locale, DWORD flags, SYSTEMTIME& time) {
            return text.FormatDate(locale, flags, &time, nullptr);
        });
}

bool FunctionCallFormatIso8601TimeExpression::Recompute()
{
    return FormatIsoDateOrTime(
        GetArguments(), CachedValue(), kTimeStyles, [](WideString& text, LCID locale, DWORD flags, SYSTEMTIME& time) {
            return text.FormatTime(locale, flags, &time, nullptr);
        });
}

bool FunctionCallFormatByteCountExpression::Recompute()
{
    const ExpressionNodeList& arguments = GetArguments();
    // The upper limit of five also protects the array below: arguments 1 to 4 fill templates 0 to
    // 3.
    if (arguments.GetCount() < 1 || arguments.GetCount() > 5)
        return CachedValue().SetUndefined();
    ExpressionNode* count = arguments.At(0);
    // A negative count has to stop here, as the cast to uint64_t below would turn -1 into
    // 18446744073709551615.
    if (count->IsNaN() || count->GetNumber() < 0)
        return CachedValue().SetUndefined();
    // Templates that were not passed stay null. The others are borrowed from the argument nodes
    // and used only within this call.
    const wchar_t* templates[4] = {};
    for (int32_t i = 1; i < arguments.GetCount(); ++i)
        templates[i - 1] = arguments.At(i)->GetText();
    WideString text;
    // There is no locale argument here, unlike in the other functions; the user's default is used
    // each time.
    if (!text.FormatByteCount(kUserDefaultLocale, static_cast<uint64_t>(count->GetNumber()), templates[0], templates[1],
            templates[2], templates[3]))
        return CachedValue().SetString(L"");
    return CachedValue().SetString(text.CStr());
}

}  // namespace tesk
