/*
 * Keeps an expression value in step across its five views and supplies the equality, ordering,
 * quoting and number formatting built on them. Each setter first tests whether anything would
 * change, then rewrites every field, because readers use the number and the NaN flag without
 * always looking at the kind. Comparisons work on borrowed views, so values and nodes follow the
 * same rules.
 */
#include "tesk/core/expressions/ExpressionValue.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/expressions/ExpressionNode.h"

namespace tesk {

const wchar_t* ExpressionValue::GetText() const
{
    switch (kind_) {
    case ExpressionValueKindUndefined:
        return L"undefined";
    case ExpressionValueKindBoolean:
        return boolean_ ? L"true" : L"false";
    case ExpressionValueKindNumber:
        if (isNaN_)
            return L"NaN";
        break;
    default:
        break;
    }
    return text_.CStr();
}

bool ExpressionValue::SetUndefined()
{
    if (kind_ == ExpressionValueKindUndefined)
        return false;
    kind_ = ExpressionValueKindUndefined;
    // The stored text can go, since GetText() answers with a literal for this kind, as it does for
    // booleans and NaN.
    text_.Free();
    number_ = 0;
    boolean_ = false;
    isNaN_ = true;
    return true;
}

bool ExpressionValue::SetNaN()
{
    if (kind_ == ExpressionValueKindNumber && isNaN_)
        return false;
    kind_ = ExpressionValueKindNumber;
    text_.Free();
    number_ = 0;
    boolean_ = false;
    isNaN_ = true;
    return true;
}

bool ExpressionValue::SetBoolean(bool value)
{
    if (kind_ == ExpressionValueKindBoolean && boolean_ == value)
        return false;
    kind_ = ExpressionValueKindBoolean;
    text_.Free();
    number_ = value ? 1 : 0;
    boolean_ = value;
    isNaN_ = false;
    return true;
}

bool ExpressionValue::SetString(const wchar_t* text)
{
    // Comparing the text is enough here: the number, boolean and NaN flag of a string are all
    // derived from it.
    if (kind_ == ExpressionValueKindString && StrEquals(text_.CStr(), text))
        return false;
    kind_ = ExpressionValueKindString;
    // The caller may pass this value's own text, as when the number 12 becomes the string "12".
    // The buffer already holds the characters then, and only the other fields need to change.
    if (!text_.PointsInto(text))
        text_.Assign(text);
    bool ok = false;
    const int32_t number = ParseInt(text_.CStr(), ok);
    number_ = ok ? number : 0;
    // Any non-empty string counts as true, including "false" and "0". Text that does not parse as
    // an integer gets number 0 with the NaN flag set.
    boolean_ = !text_.IsEmpty();
    isNaN_ = !ok;
    return true;
}

bool ExpressionValue::SetNumber(int32_t value)
{
    // The NaN test matters for 0: a NaN number also stores 0, and without the test setting 0 on it
    // would be taken for no change.
    if (kind_ == ExpressionValueKindNumber && number_ == value && !isNaN_)
        return false;
    kind_ = ExpressionValueKindNumber;
    FormatDecimalInteger(value, text_);
    number_ = value;
    boolean_ = value != 0;
    isNaN_ = false;
    return true;
}

bool ExpressionValue::CopyFrom(ExpressionNode* node)
{
    if (!node)
        return false;
    const ExpressionValueKind kind = node->GetKind();
    const wchar_t* text = node->GetText();
    const int32_t number = node->GetNumber();
    const bool boolean = node->GetBoolean();
    const bool isNaN = node->IsNaN();
    // Compared against this value's own views, so that the stored text of an
    // undefined value ("") and a node's text view of it ("undefined") agree.
    if (kind == kind_ && number == number_ && boolean == boolean_ && isNaN == isNaN_ && StrEquals(text, GetText()))
        return false;
    kind_ = kind;
    // For undefined, boolean and NaN values this stores the literal as well, but GetText() chooses
    // by kind and does not read it.
    text_.Assign(text);
    number_ = number;
    boolean_ = boolean;
    isNaN_ = isNaN;
    return true;
}

bool ExpressionValue::CopyFrom(const ExpressionNodeRef& node)
{
    return CopyFrom(node.Get());
}

// The view borrows the text pointer, so it must be used before the value is changed or destroyed.
ExpressionValueView ExpressionValueView::Of(const ExpressionValue& value)
{
    return {value.GetKind(), value.GetText(), value.GetNumber(), value.GetBoolean(), value.IsNaN()};
}

ExpressionValueView ExpressionValueView::Of(ExpressionNode* node)
{
    const ExpressionValueKind kind = node->GetKind();
    const wchar_t* text = node->GetText();
    const int32_t number = node->GetNumber();
    const bool boolean = node->GetBoolean();
    return {kind, text, number, boolean, node->IsNaN()};
}

namespace {

ExpressionValueView BooleanAsNumber(const ExpressionValueView& value)
{
    return {ExpressionValueKindNumber, value.number ? L"1" : L"0", value.number, value.number != 0, false};
}

}  // namespace

bool ExpressionValuesEqual(const ExpressionValueView& first, const ExpressionValueView& second)
{
    ExpressionValueView a = first;
    ExpressionValueView b = second;
    // At most two rounds: each boolean is turned into a number once.
    for (;;) {
        // Example: true against "1" has unlike kinds, so true becomes the number 1, and the next
        // round compares 1 with the string's number and finds them equal. Undefined against false
        // turns false into 0, then finds no rule for undefined and a number, and returns false.
        if (a.kind == b.kind) {
            switch (a.kind) {
            case ExpressionValueKindUndefined:
                return true;
            case ExpressionValueKindString:
                return StrEquals(a.text, b.text);
            case ExpressionValueKindBoolean:
                return a.boolean == b.boolean;
            case ExpressionValueKindNumber:
                // NaN is equal to nothing, itself included.
                return !a.isNaN && !b.isNaN && a.number == b.number;
            }
            return false;
        }
        const bool numberAndString = (a.kind == ExpressionValueKindNumber && b.kind == ExpressionValueKindString) ||
            (a.kind == ExpressionValueKindString && b.kind == ExpressionValueKindNumber);
        if (numberAndString)
            return !a.isNaN && !b.isNaN && a.number == b.number;
        if (a.kind == ExpressionValueKindBoolean)
            a = BooleanAsNumber(a);
        else if (b.kind == ExpressionValueKindBoolean)
            b = BooleanAsNumber(b);
        else
            return false;
    }
}

int CompareExpressionValues(const ExpressionValueView& a, const ExpressionValueView& b)
{
    // Two strings are ordered by their text even when both look like numbers: "10" comes before
    // "9" because the unit 1 is below 9. Numbers are used as soon as one side is not a string.
    if (a.kind == ExpressionValueKindString && b.kind == ExpressionValueKindString) {
        const wchar_t* x = a.text ? a.text : L"";
        const wchar_t* y = b.text ? b.text : L"";
        // Testing only x for its end is enough, since a y that ends sooner differs from x there.
        // For "ab" and "abc" the loop stops with x at its terminator and y at c, which gives 1;
        // equal strings both stop at their terminators and give 0.
        while (*x != L'\0' && *x == *y) {
            ++x;
            ++y;
        }
        // A proper prefix (x at its end, y not) orders first, as does a smaller unit.
        return static_cast<uint16_t>(*x) < static_cast<uint16_t>(*y) ? 1 : 0;
    }
    if (a.isNaN || b.isNaN)
        return -1;
    return a.number < b.number ? 1 : 0;
}

bool QuoteExpressionString(const wchar_t* text, WideString& out)
{
    // Emptied before the text is read, so text must not point into out.
    out.Clear();
    const int32_t length = StrLength(text);
    // Counted first so that the buffer is sized once: a"b has 3 units and 1 escape, which with the
    // two outer quotes makes 6.
    int32_t escapes = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == L'\\' || text[i] == L'"')
            ++escapes;
    }
    WideStringBuffer buffer(out, length + escapes + 2);
    wchar_t* to = buffer.Get();
    if (!to)
        return false;
    *to++ = L'"';
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] == L'\\' || text[i] == L'"')
            *to++ = L'\\';
        *to++ = text[i];
    }
    *to = L'"';
    return true;
}

bool FormatDecimalInteger(int32_t value, WideString& out)
{
    // The longest result, -2147483648, takes 11 units. No terminator is written, as Assign() is
    // given the length.
    wchar_t digits[12];
    wchar_t* end = digits + 12;
    wchar_t* at = end;
    // Work on the unsigned magnitude so that INT32_MIN needs no special case.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Digits come out lowest first, hence the backward fill: -120 writes 0, 2, 1 and then the
    // sign. The body runs once even for 0, giving "0".
    do {
        *--at = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--at = L'-';
    if (!out.Assign(at, static_cast<int32_t>(end - at))) {
        out.Clear();
        return false;
    }
    return true;
}

}  // namespace tesk
