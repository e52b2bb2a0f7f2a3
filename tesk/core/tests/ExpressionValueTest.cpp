/*
 * Pins down how one value reads as text, number, boolean and NaN flag, and how two values compare.
 * Small builders make values of a given kind through the setters, and tables of cases pass them to
 * equality, ordering or a check of all the readings at once. Setters are also run in sequence on
 * one object, where the result of each call depends on the state the previous one left. The last
 * test covers the text helpers for quoting and decimal output. Failures inside most table loops
 * carry a trace that identifies the row.
 */
#include "tesk/core/expressions/ExpressionValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tesk {

namespace {

// Expected readings of one value, filled by position in the tables, so the field order matters.
// The number reads 0 both for a real zero and for text that is no number; isNaN tells them apart,
// as with "0" and "12abc".
struct Views {
    ExpressionValueKind kind;
    const wchar_t* text;
    int32_t number;
    bool boolean;
    bool isNaN;
};

// Uses EXPECT rather than ASSERT, so one bad row reports every reading that differs. The text is
// compared by content, not by pointer.
void ExpectViews(const ExpressionValue& value, const Views& want)
{
    EXPECT_EQ(want.kind, value.GetKind());
    EXPECT_STREQ(want.text, value.GetText());
    EXPECT_EQ(want.number, value.GetNumber());
    EXPECT_EQ(want.boolean, value.GetBoolean());
    EXPECT_EQ(want.isNaN, value.IsNaN());
}

ExpressionValue String(const wchar_t* text)
{
    ExpressionValue value;
    value.SetString(text);
    return value;
}

ExpressionValue Number(int32_t n)
{
    ExpressionValue value;
    value.SetNumber(n);
    return value;
}

ExpressionValue Boolean(bool b)
{
    ExpressionValue value;
    value.SetBoolean(b);
    return value;
}

// NaN has the kind Number, unlike undefined, although both read as number 0 and boolean false with
// the NaN flag set.
ExpressionValue NaN()
{
    ExpressionValue value;
    value.SetNaN();
    return value;
}

ExpressionValue Undefined()
{
    return ExpressionValue();
}

}  // namespace

TEST(ExpressionValue, FormsWrittenBySetters)
{
    ExpressionValue value;
    ExpectViews(value, {ExpressionValueKindUndefined, L"undefined", 0, false, true});

    struct Case {
        const wchar_t* text;
        Views want;
    };
    // A string's boolean depends on its length alone: "0" and "false" are true, only "" is false.
    // Its number needs the whole text to parse and fit 32 bits, so " 12" and "2147483648" give 0
    // with NaN, while "-2147483648" just fits.
    const Case strings[] = {
        {L"12", {ExpressionValueKindString, L"12", 12, true, false}},
        {L"-7", {ExpressionValueKindString, L"-7", -7, true, false}},
        {L"0x10", {ExpressionValueKindString, L"0x10", 16, true, false}},
        {L"0", {ExpressionValueKindString, L"0", 0, true, false}},
        {L"false", {ExpressionValueKindString, L"false", 0, true, true}},
        {L"", {ExpressionValueKindString, L"", 0, false, true}},
        {L"12abc", {ExpressionValueKindString, L"12abc", 0, true, true}},
        {L" 12", {ExpressionValueKindString, L" 12", 0, true, true}},
        {L"2147483648", {ExpressionValueKindString, L"2147483648", 0, true, true}},
        {L"-2147483648", {ExpressionValueKindString, L"-2147483648", INT_MIN, true, false}},
    };
    for (const auto& c : strings) {
        SCOPED_TRACE(testing::Message() << "string '" << std::wstring(c.text).c_str() << "'");
        ExpressionValue v;
        EXPECT_TRUE(v.SetString(c.text));
        ExpectViews(v, c.want);
    }

    const struct {
        int32_t n;
        const wchar_t* text;
    } numbers[] = {{0, L"0"}, {42, L"42"}, {-5, L"-5"}, {INT_MAX, L"2147483647"}, {INT_MIN, L"-2147483648"}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.n);
        ExpressionValue v;
        // Zero counts as a change too: the fresh value already reads as number 0, but its kind is
        // undefined.
        EXPECT_TRUE(v.SetNumber(c.n));
        ExpectViews(v, {ExpressionValueKindNumber, c.text, c.n, c.n != 0, false});
    }

    // The same object goes from true to false, so text, number and boolean must all be replaced
    // together.
    ExpressionValue b;
    EXPECT_TRUE(b.SetBoolean(true));
    ExpectViews(b, {ExpressionValueKindBoolean, L"true", 1, true, false});
    EXPECT_TRUE(b.SetBoolean(false));
    ExpectViews(b, {ExpressionValueKindBoolean, L"false", 0, false, false});

    ExpressionValue nan;
    EXPECT_TRUE(nan.SetNaN());
    ExpectViews(nan, {ExpressionValueKindNumber, L"NaN", 0, false, true});
}

// The steps share one value and their order is part of the test. A setter compares more strictly
// than equality does: Number 1 to String "1" is a change although the two compare equal, and
// setting NaN twice is none although NaN never equals itself.
TEST(ExpressionValue, SettersReportOnlyRealChanges)
{
    ExpressionValue v;
    EXPECT_FALSE(v.SetUndefined());
    EXPECT_TRUE(v.SetNaN());
    EXPECT_FALSE(v.SetNaN());
    EXPECT_TRUE(v.SetNumber(0));  // NaN and 0 are different numbers
    EXPECT_FALSE(v.SetNumber(0));
    EXPECT_TRUE(v.SetNumber(1));
    EXPECT_TRUE(v.SetString(L"1"));  // same number, other kind
    EXPECT_FALSE(v.SetString(L"1"));
    EXPECT_TRUE(v.SetString(L"A"));
    EXPECT_TRUE(v.SetString(L"a"));  // case counts
    EXPECT_TRUE(v.SetBoolean(true));
    EXPECT_FALSE(v.SetBoolean(true));
    EXPECT_TRUE(v.SetUndefined());
    EXPECT_FALSE(v.SetUndefined());
    // Going from undefined to null text is a change of kind, so it reports true; the empty text
    // after it finds the same string already there.
    EXPECT_TRUE(v.SetString(nullptr));
    EXPECT_FALSE(v.SetString(L""));  // null and empty are the same text
}

TEST(ExpressionValue, Equality)
{
    struct Case {
        const char* name;
        ExpressionValue a;
        ExpressionValue b;
        bool equal;
    };
    // Two strings compare by text, so "05" and "5" differ. Different kinds meet as numbers: "0x5"
    // equals 5, and true equals "1" but not "true", whose number is NaN. Undefined equals
    // undefined, yet not 0, false or "", even where the number readings agree.
    const Case cases[] = {
        {"String 5 == Number 5", String(L"5"), Number(5), true},
        {"Number 5 == String 5", Number(5), String(L"5"), true},
        {"String 0x5 == Number 5", String(L"0x5"), Number(5), true},
        {"true == Number 1", Boolean(true), Number(1), true},
        {"true == String 1", Boolean(true), String(L"1"), true},
        {"String 1 == true", String(L"1"), Boolean(true), true},
        {"false == Number 0", Boolean(false), Number(0), true},
        {"true == String true", Boolean(true), String(L"true"), false},
        {"abc != ABC", String(L"abc"), String(L"ABC"), false},
        {"abc == abc", String(L"abc"), String(L"abc"), true},
        {"String 05 != String 5", String(L"05"), String(L"5"), false},
        {"undefined == undefined", Undefined(), Undefined(), true},
        {"undefined != Number 0", Undefined(), Number(0), false},
        {"undefined != empty String", Undefined(), String(L""), false},
        {"undefined != false", Undefined(), Boolean(false), false},
        {"false != undefined", Boolean(false), Undefined(), false},
        {"empty String != Number 0", String(L""), Number(0), false},
        {"NaN != NaN", NaN(), NaN(), false},
        {"NaN != Number 0", NaN(), Number(0), false},
        {"true == true", Boolean(true), Boolean(true), true},
        {"true != false", Boolean(true), Boolean(false), false},
        {"true == true via numbers", Boolean(true), Number(1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.equal, ExpressionValuesEqual(ExpressionValueView::Of(c.a), ExpressionValueView::Of(c.b)));
    }
}

TEST(ExpressionValue, Order)
{
    struct Case {
        const char* name;
        ExpressionValue a;
        ExpressionValue b;
        // 1 when a comes before b, 0 when it does not, equal values included, and -1 when the two
        // have no order.
        int result;
    };
    // Two strings are ordered by code units, so "10" precedes "9" because '1' is below '9'. With a
    // number on either side the order is numeric, and "9" precedes 10. NaN or undefined on one
    // side gives -1, even against a string.
    const Case cases[] = {
        {"String 10 before String 9", String(L"10"), String(L"9"), 1},
        {"String 9 not before String 10", String(L"9"), String(L"10"), 0},
        {"Number 10 not below String 9", Number(10), String(L"9"), 0},
        {"String 9 below Number 10", String(L"9"), Number(10), 1},
        {"abc before abd", String(L"abc"), String(L"abd"), 1},
        {"abd not before abc", String(L"abd"), String(L"abc"), 0},
        {"prefix first", String(L"ab"), String(L"abc"), 1},
        {"longer not before prefix", String(L"abc"), String(L"ab"), 0},
        {"empty before non-empty", String(L""), String(L"a"), 1},
        {"non-empty not before empty", String(L"a"), String(L""), 0},
        {"equal texts", String(L"x"), String(L"x"), 0},
        {"code units, not case", String(L"Z"), String(L"a"), 1},
        {"high code unit last", String(L"\xFF01"), String(L"a"), 0},
        {"NaN left", NaN(), Number(1), -1},
        {"NaN right", Number(1), NaN(), -1},
        {"undefined", Undefined(), Number(1), -1},
        {"undefined against string", Undefined(), String(L"a"), -1},
        {"numbers", Number(-3), Number(2), 1},
        {"numbers equal", Number(2), Number(2), 0},
        {"boolean and number", Boolean(false), Number(1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, CompareExpressionValues(ExpressionValueView::Of(c.a), ExpressionValueView::Of(c.b)));
    }
}

TEST(ExpressionValue, QuotingAndDecimals)
{
    // One buffer serves all calls below, so each call has to replace the earlier text, not append
    // to it.
    WideString out;
    ASSERT_TRUE(QuoteExpressionString(L"a\"b\\c", out));
    EXPECT_STREQ(L"\"a\\\"b\\\\c\"", out.CStr());
    ASSERT_TRUE(QuoteExpressionString(nullptr, out));
    EXPECT_STREQ(L"\"\"", out.CStr());
    // Only the double quote and the backslash gain a backslash; a single quote and a line feed
    // pass through as they are.
    ASSERT_TRUE(QuoteExpressionString(L"'\n", out));
    EXPECT_STREQ(L"\"'\n\"", out.CStr());

    // INT_MIN is the edge case here: its magnitude, 2147483648, does not fit int32_t, so negating
    // it first would overflow.
    const struct {
        int32_t n;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"}, {7, L"7"}, {-1, L"-1"}, {1000000, L"1000000"}, {INT_MAX, L"2147483647"}, {INT_MIN, L"-2147483648"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(FormatDecimalInteger(c.n, out));
        EXPECT_STREQ(c.text, out.CStr());
    }
}

}  // namespace tesk
