#include "UtilLib/ConfigCondition.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>

namespace utillib {

namespace {

struct FakeSwitch {
    bool isString;
    int32_t value;
    const wchar_t* text;
};

// Switches as the configuration's lookup sees them, in map order.
const std::map<std::wstring, FakeSwitch>& Switches()
{
    static const std::map<std::wstring, FakeSwitch> m = {
        {L"GlobalTrace", {false, 3, L""}},
        {L"Name", {true, 0, L"alpha"}},
        {L"Num", {true, 0, L" -7x"}},
        {L"a", {false, 1, L""}},
        {L"b", {false, 0, L""}},
        {L"c", {false, 1, L""}},
        {L"d", {false, 0, L""}},
        {L"x", {false, 5, L""}},
        {L"My_Switch", {false, 9, L""}},
    };
    return m;
}

bool Lookup(void*, const wchar_t* text, size_t available, ConditionOperand* out, size_t* used)
{
    for (const auto& e : Switches()) {
        if (e.first.size() > available || _wcsnicmp(e.first.c_str(), text, e.first.size()) != 0)
            continue;
        out->kind = e.second.isString ? ConditionString : ConditionNumber;
        out->text = e.second.isString ? e.second.text : L"";
        out->value = e.second.isString ? 0 : e.second.value;
        *used = e.first.size();
        return true;
    }
    return false;
}

struct Case {
    const wchar_t* text;
    ConditionResult result;
    int32_t value;
};

TEST(ConfigCondition, TableOfExpressions)
{
    const Case cases[] = {
        {L"ship", ConditionOk, 1},
        {L"release", ConditionOk, 1},
        {L"debug", ConditionOk, 0},
        {L"beta", ConditionOk, 0},
        {L"alpha", ConditionOk, 1},
        {L"Ship", ConditionOk, 1},
        {L"TRUE", ConditionOk, 1},
        {L"false", ConditionOk, 0},
        {L"not debug", ConditionOk, 1},
        {L"! debug", ConditionOk, 1},
        {L"!debug", ConditionOk, 1},
        {L"NOT ship", ConditionOk, 0},
        {L"GlobalTrace >= 3", ConditionOk, 1},
        {L"GlobalTrace > 3", ConditionOk, 0},
        {L"globaltrace == 3", ConditionOk, 1},
        {L"(ship)&&(release)", ConditionMalformed, 0},
        {L"(ship) && (release)", ConditionOk, 1},
        {L"1 + 2 * 3", ConditionOk, 7},
        {L"10 - 2 - 3", ConditionOk, 11},
        {L"8 / 4 / 2", ConditionOk, 4},
        {L"(10 - 2) - 3", ConditionOk, 5},
        {L"7 / -1", ConditionTooFewOperands, 0},
        {L"0 - 7 / 2", ConditionOk, -3},
        {L"5 / 0", ConditionBadDivision, 0},
        {L"-1", ConditionTooFewOperands, 0},
        {L"", ConditionTooFewOperands, 0},
        {L"   ", ConditionTooFewOperands, 0},
        {L"nosuchswitch", ConditionUndefinedWord, 0},
        {L"1 2", ConditionMalformed, 0},
        {L"3 )", ConditionUnmatchedClose, 0},
        {L"( 3", ConditionMalformed, 0},
        {L"(", ConditionOk, 0},
        {L"1 + (", ConditionWrongType, 0},
        {L"65536 * 65536", ConditionOk, 0},
        {L"2147483647 + 1", ConditionOk, INT32_MIN},
        {L"2147483648", ConditionMalformed, 0},
        {L"1 < 2 == 1", ConditionOk, 1},
        {L"1 || 0 and 0", ConditionOk, 1},
        {L"1 or 0 && 0", ConditionOk, 1},
        {L"Name == 'alpha'", ConditionOk, 1},
        {L"Name == \"alpha\"", ConditionOk, 1},
        {L"Name != 'Alpha'", ConditionOk, 1},
        {L"Name == 'alpha", ConditionMalformed, 0},
        {L"Num + 0", ConditionOk, -7},
        {L"Name + 1", ConditionOk, 1},
        {L"Name == 0", ConditionOk, 1},
        {L"3 == Name", ConditionOk, 0},
        {L"'a b 1' == 'a b 1'", ConditionOk, 1},
        {L"My_Switch == 9", ConditionOk, 1},
        {L"1 ; + ; 2", ConditionOk, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << std::string(c.text, c.text + wcslen(c.text)) << '"');
        ConditionOperand result;
        ConditionResult r = EvaluateConditionExpression(c.text, &result, &Lookup, nullptr);
        EXPECT_EQ(c.result, r);
        if (r == ConditionOk && c.result == ConditionOk) {
            EXPECT_EQ(c.value, result.value);
        }
    }
}

// Grouping of "and" (3) against "&&" (4), probed with values that tell the
// groupings apart.
TEST(ConfigCondition, AndWordBindsLooserThanSymbol)
{
    ConditionOperand r;
    // With b = 0 and c = 1: "a and b && c || d" groups as a and ((b && c) || d),
    // which is 0 here; grouped from the left it would be 1.
    ASSERT_EQ(ConditionOk, EvaluateConditionExpression(L"b and b && c || c", &r, &Lookup, nullptr));
    EXPECT_EQ(0, r.value);
    // "a && b and c || d" groups as ((a && b) and c) || d, which is 1 here;
    // grouped from the right it would be 0.
    ASSERT_EQ(ConditionOk, EvaluateConditionExpression(L"b && b and c || c", &r, &Lookup, nullptr));
    EXPECT_EQ(1, r.value);
}

TEST(ConfigCondition, StringResultAndKeywordPrefix)
{
    ConditionOperand r;
    ASSERT_EQ(ConditionOk, EvaluateConditionExpression(L"'text'", &r, &Lookup, nullptr));
    EXPECT_EQ(ConditionString, r.kind);
    EXPECT_EQ(L"text", r.text);
    // "truex" is the keyword "true" and then the word "x", which must be a
    // switch: with x defined two values are left, without it the word fails.
    EXPECT_EQ(ConditionMalformed, EvaluateConditionExpression(L"truex", &r, &Lookup, nullptr));
    EXPECT_EQ(ConditionUndefinedWord, EvaluateConditionExpression(L"truey", &r, &Lookup, nullptr));
}

}  // namespace

}  // namespace utillib
