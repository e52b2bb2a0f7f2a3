/*
 * Checks the expression functions by parsing expression text against a small set of properties and
 * comparing the kind and text of the resulting node. The fixture brings up the application scope,
 * installs the functions and fills the properties, and the table-driven tests then pass rows
 * through ExpectCases and Evaluate. The later tests hold on to parsed nodes instead and watch them
 * change when a property, the clock or the registry does. Those tests drive timer ticks and
 * registry notifications by hand, so they need no message loop. They also compare node, timer and
 * watcher counts before and after, so a reference kept too long shows up as a failure.
 */
#include "tesk/core/expressions/ExpressionFunctions.h"
#include "tesk/core/expressions/ExpressionFunctionTable.h"
#include "tesk/core/expressions/FunctionCallCurrentIso8601DateTimeExpression.h"
#include "tesk/core/expressions/FunctionCallRegKeyValueExpression.h"
#include "tesk/core/expressions/IExpressionListener.h"
#include "tesk/core/runtime/UiTimer.h"
#include "tesk/core/tests/ApplicationScope.h"
#include "tesk/core/tests/ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesk {

namespace {

// Gives the prefix used in the expected texts. A value outside the four enumerators falls out of
// the switch and becomes "?", which matches no expected row.
const wchar_t* KindName(ExpressionValueKind kind)
{
    switch (kind) {
    case ExpressionValueKindUndefined:
        return L"Undefined";
    case ExpressionValueKindString:
        return L"String";
    case ExpressionValueKindBoolean:
        return L"Boolean";
    case ExpressionValueKindNumber:
        return L"Number";
    }
    return L"?";
}

// "Kind:text" of a node, or the parse error.
std::wstring Evaluate(const wchar_t* text, IExpressionContext* context)
{
    std::wstring error;
    ExpressionNodeRef node = Parse(text, context, &error);
    // A null node means the parse failed, so the message takes the place of the kind. Rows can
    // therefore expect a failure with the same "prefix:text" comparison as a value.
    if (!node)
        return L"error: " + error;
    return std::wstring(KindName(node->GetKind())) + L":" + node->GetText();
}

// Counts the changes a node reports to its listeners.
class ChangeCounter final : public IExpressionListener {
public:
    void OnExpressionMarkCachedValueInvalid() override {}
    void OnExpressionMarkCachedValueValid() override {}
    // Reads the text during the notification itself, so a node that reported before its new value
    // was readable would record the wrong text here.
    void OnExpressionValueChanged(const ExpressionNodeRef& source) override { texts.push_back(source->GetText()); }
    // Lives on the test's stack: the references the passes take are not counted.
    void RetainListener() override {}
    // Must not delete: the counter is a local variable. The tests call RemoveListener before it
    // goes out of scope, because the node outlives it.
    void ReleaseListener() override {}

    std::vector<std::wstring> texts;
};

// Each test gets a fresh fixture, so a property changed in one test does not reach the next.
class ExpressionFunctionsTest : public testing::Test {
protected:
    ExpressionFunctionsTest()
    {
        // A fatal ASSERT cannot be used in a constructor, so a failed start is recorded here and
        // the test body still runs.
        EXPECT_TRUE(application_.IsInitialized());
        // Runs in the constructor body, after application_ has been built, and before any test
        // parses a function call.
        InstallExpressionFunctions();
        properties_.SetString(L"s", L"abcdef");
        properties_.SetString(L"one", L"a");
        properties_.SetString(L"empty", L"");
        properties_.SetNumber(L"n", 5);
        properties_.SetBoolean(L"t", true);
        properties_.GetOrCreate(L"u");  // never set: undefined
    }

    // The timers and lists the functions build are freed again by the shutdown.
    tesk_test::ApplicationScope application_;
    // Declared after application_ and so destroyed before it: the properties go while the
    // application scope still stands.
    ExpressionPropertyCollection properties_;
};

struct Case {
    const wchar_t* expression;
    const wchar_t* expected;  // kind:text
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The failure
// message carries the expression, since the line number is the same for all rows.
void ExpectCases(const Case* cases, size_t count, IExpressionContext* context)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].expected, Evaluate(cases[i].expression, context)) << Narrow(cases[i].expression);
}

}  // namespace

// Arguments that are not strings are converted to text first. That is why GetLength(u) is 9, the
// length of "undefined", and GetLength(ToNumber('x')) is 3, the length of "NaN". Comparisons are
// case-sensitive, and an empty search text is found in any of the strings tried.
TEST_F(ExpressionFunctionsTest, TextFunctions)
{
    // Substring takes start and end positions, swaps them when reversed and treats negative or
    // non-numeric ones as 0. Its rows also pin that a too large end stops at the last character
    // and leaves it out: for "abcdef", 0 to 100 gives "abcde", and for "a", 0 to 1 gives an empty
    // string. FormatStringWithEllipsis counts the three dots in its limit, so 6 keeps "abc" plus
    // "...". A limit of 3 cuts without dots, and a negative or non-numeric limit gives undefined.
    const Case cases[] = {
        {L"Concat('a', u)", L"String:aundefined"},
        {L"Concat(1, true)", L"String:1true"},
        {L"Concat(s, '-', n, '-', false, '-', ToNumber('x'))", L"String:abcdef-5-false-NaN"},
        {L"s.Concat('!')", L"String:abcdef!"},
        {L"GetLength(u)", L"Number:9"},
        {L"GetLength(ToNumber('x'))", L"Number:3"},
        {L"GetLength(empty)", L"Number:0"},
        {L"GetLength(s)", L"Number:6"},
        {L"BeginsWith(s, 'abc')", L"Boolean:true"},
        {L"BeginsWith(s, '')", L"Boolean:true"},
        {L"BeginsWith(empty, 'a')", L"Boolean:false"},
        {L"BeginsWith(s, 'ABC')", L"Boolean:false"},
        {L"EndsWith(s, 'def')", L"Boolean:true"},
        {L"EndsWith(s, '')", L"Boolean:true"},
        {L"EndsWith(empty, 'a')", L"Boolean:false"},
        {L"EndsWith(one, 'ba')", L"Boolean:false"},
        {L"EndsWith(s, 'DEF')", L"Boolean:false"},
        {L"Contains(s, 'cd')", L"Boolean:true"},
        {L"Contains(s, '')", L"Boolean:true"},
        {L"Contains(s, 'x')", L"Boolean:false"},
        {L"Contains(n, 5)", L"Boolean:true"},
        {L"Substring(s, 1, 4)", L"String:bcd"},
        {L"Substring(s, 4, 1)", L"String:bcd"},
        {L"Substring(s, 0, 100)", L"String:abcde"},
        {L"Substring(s, -5, 2)", L"String:ab"},
        {L"Substring(s, 'x', 3)", L"String:abc"},
        {L"Substring(s, 2, 2)", L"String:"},
        {L"Substring(one, 0, 1)", L"String:"},
        {L"Substring(empty, 0, 1)", L"String:"},
        {L"ToLower('AbC')", L"String:abc"},
        {L"ToUpper(s)", L"String:ABCDEF"},
        {L"ToUpper(u)", L"String:UNDEFINED"},
        {L"ToString(n)", L"String:5"},
        {L"ToString(t)", L"String:true"},
        {L"ToString(u)", L"String:undefined"},
        {L"FormatStringWithEllipsis('abcdefgh', 6)", L"String:abc..."},
        {L"FormatStringWithEllipsis('abcdefgh', 4)", L"String:a..."},
        {L"FormatStringWithEllipsis('abcdefgh', 3)", L"String:abc"},
        {L"FormatStringWithEllipsis('abcdefgh', 8)", L"String:abcdefgh"},
        {L"FormatStringWithEllipsis('abcdefgh', 80)", L"String:abcdefgh"},
        {L"FormatStringWithEllipsis('abcdefgh', 0)", L"String:"},
        {L"FormatStringWithEllipsis('abcdefgh', -1)", L"Undefined:undefined"},
        {L"FormatStringWithEllipsis('abcdefgh', 'x')", L"Undefined:undefined"},
    };
    ExpectCases(cases, sizeof(cases) / sizeof(cases[0]), &properties_);
}

// NaN is a defined number, so IsDefined accepts it, and IsNaN converts its argument before
// testing. ToBoolean goes by whether a string is empty and not by what it says, hence 'false' is
// true.
TEST_F(ExpressionFunctionsTest, ValueFunctions)
{
    // Min and Max compare as numbers and skip arguments that convert to NaN: Min(3, 'x', 1) is 1,
    // and Min('10', '9') is 9 where a text comparison would pick '10'. NaN comes back when no
    // argument is a number, as in Max('x', u).
    const Case cases[] = {
        {L"ToNumber('0x10')", L"Number:16"},
        {L"ToNumber('12')", L"Number:12"},
        {L"ToNumber(u)", L"Number:NaN"},
        {L"ToNumber('abc')", L"Number:NaN"},
        {L"ToNumber(t)", L"Number:1"},
        {L"ToBoolean('false')", L"Boolean:true"},
        {L"ToBoolean(empty)", L"Boolean:false"},
        {L"ToBoolean(0)", L"Boolean:false"},
        {L"ToBoolean(n)", L"Boolean:true"},
        {L"IsNaN('abc')", L"Boolean:true"},
        {L"IsNaN('42')", L"Boolean:false"},
        {L"IsNaN(n)", L"Boolean:false"},
        {L"IsDefined(u)", L"Boolean:false"},
        {L"IsDefined(empty)", L"Boolean:true"},
        {L"IsDefined(ToNumber('x'))", L"Boolean:true"},
        {L"Min(3, 'x', 1)", L"Number:1"},
        {L"Min('x', 3, 2, 7)", L"Number:2"},
        {L"Min('10', '9')", L"Number:9"},
        {L"Min(n)", L"Number:5"},
        {L"Min(-4, 4)", L"Number:-4"},
        {L"Max('x', u)", L"Number:NaN"},
        {L"Max(3, 'x', 1)", L"Number:3"},
        {L"Max('10', '9')", L"Number:10"},
        {L"Max(-4, -9)", L"Number:-4"},
    };
    ExpectCases(cases, sizeof(cases) / sizeof(cases[0]), &properties_);
}

// Input that cannot be formatted gives undefined rather than an error or a partial text: a month
// of 13, an hour of 25, a negative byte count or a locale that is not a number.
TEST_F(ExpressionFunctionsTest, FormattingFunctions)
{
    // The rows pass a locale wherever the output depends on one, so they hold whatever the user's
    // settings are. Style names are case-sensitive, so 'shortdate' is refused. In the byte count
    // templates '#' stands for the number, and the second template takes over at larger counts:
    // 2048 is divided by 1024 and shown as 2.
    const Case cases[] = {
        {L"FormatNumber(1234567, 1033)", L"String:1,234,567"},
        {L"FormatNumber(-1234, 1033)", L"String:-1,234"},
        {L"FormatNumber(12, 1033)", L"String:12"},
        {L"FormatNumber('x')", L"Undefined:undefined"},
        {L"FormatNumber(12, 'x')", L"Undefined:undefined"},
        {L"FormatIso8601Date('2024-03-05', 'ShortDate', 1033)", L"String:3/5/2024"},
        {L"FormatIso8601Date('2024-03-05', 'LongDate', 1033)", L"String:Tuesday, March 5, 2024"},
        {L"FormatIso8601Date('2024-03-05', 'Short', 1033)", L"Undefined:undefined"},
        {L"FormatIso8601Date('2024-03-05', 'shortdate', 1033)", L"Undefined:undefined"},
        {L"FormatIso8601Date('2024-13-05', 'ShortDate', 1033)", L"Undefined:undefined"},
        {L"FormatIso8601Date('March', 'ShortDate', 1033)", L"Undefined:undefined"},
        {L"FormatIso8601Date('2024-03-05', 'ShortDate', 'x')", L"Undefined:undefined"},
        {L"FormatIso8601Time('2024-03-05T13:07:09', 'HoursMinutesSeconds', 1033)", L"String:1:07:09 PM"},
        {L"FormatIso8601Time('2024-03-05T13:07:09', 'HoursMinutes', 1033)", L"String:1:07 PM"},
        {L"FormatIso8601Time('2024-03-05T13:07:09', 'Hours', 1033)", L"String:1 PM"},
        {L"FormatIso8601Time('2024-03-05T13:07', 'Seconds', 1033)", L"Undefined:undefined"},
        {L"FormatIso8601Time('2024-03-05T25:07', 'Hours', 1033)", L"Undefined:undefined"},
        {L"FormatByteCount(-1)", L"Undefined:undefined"},
        {L"FormatByteCount('x')", L"Undefined:undefined"},
        {L"FormatByteCount(100, '# B')", L"String:100 B"},
        {L"FormatByteCount(100)", L"String:100 bytes"},
        {L"FormatByteCount(2048, '# B', '# kilobytes')", L"String:2 kilobytes"},
    };
    ExpectCases(cases, sizeof(cases) / sizeof(cases[0]), &properties_);

    // Without a locale the user's default one formats, as the system does it.
    WideString expected;
    // The expected text is built at run time, because it differs between machines with different
    // regional settings.
    ASSERT_TRUE(expected.FormatInteger(true, LOCALE_USER_DEFAULT, 1234567));
    EXPECT_EQ(std::wstring(L"String:") + expected.CStr(), Evaluate(L"FormatNumber(1234567)", &properties_));
    SYSTEMTIME date = {};
    date.wYear = 2024;
    date.wMonth = 3;
    // Days count from Sunday as 0, so 2 is Tuesday, which agrees with the LongDate row above.
    date.wDayOfWeek = 2;
    date.wDay = 5;
    // The expression below names no style either, so this also pins the short date as the default.
    ASSERT_TRUE(expected.FormatDate(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr));
    EXPECT_EQ(std::wstring(L"String:") + expected.CStr(), Evaluate(L"FormatIso8601Date('2024-03-05')", &properties_));
}

// The count is checked while parsing, so these calls never yield a node and Evaluate returns the
// message. Together with the other tests the rows fix the limits: FormatNumber takes one or two
// arguments, RegKeyValue one or two, CurrentIso8601DateTime none. Function names are
// case-sensitive, so 'tolower' is unknown.
TEST_F(ExpressionFunctionsTest, ArgumentCountsAreCheckedByTheParser)
{
    const Case cases[] = {
        {L"Substring(s, 1)", L"error: Incorrect number of arguments to function call."},
        {L"ToNumber(1, 2)", L"error: Incorrect number of arguments to function call."},
        {L"Min()", L"error: Incorrect number of arguments to function call."},
        {L"FormatNumber(1, 2, 3)", L"error: Incorrect number of arguments to function call."},
        {L"FormatIso8601Time()", L"error: Incorrect number of arguments to function call."},
        {L"FormatByteCount(1, 2, 3, 4, 5, 6)", L"error: Incorrect number of arguments to function call."},
        {L"CurrentIso8601DateTime(1)", L"error: Incorrect number of arguments to function call."},
        {L"RegKeyValue()", L"error: Incorrect number of arguments to function call."},
        {L"RegKeyValue('HKCU', 'a', 'b')", L"error: Incorrect number of arguments to function call."},
        {L"tolower('A')", L"error: Call to unknown function 'tolower'."},
    };
    ExpectCases(cases, sizeof(cases) / sizeof(cases[0]), &properties_);
}

TEST_F(ExpressionFunctionsTest, ResultsFollowTheirArguments)
{
    // The property s feeds this expression twice, through Substring and through GetLength. With
    // "abcdef" the parts are "ABC", "|" and 6.
    ExpressionNodeRef length = Parse(L"s.Substring(0, 3).ToUpper().Concat('|', GetLength(s))", &properties_);
    ASSERT_TRUE(length);
    ChangeCounter counter;
    ASSERT_TRUE(length->AddListener(&counter));
    EXPECT_STREQ(L"ABC|6", length->GetText());
    properties_.SetString(L"s", L"xyzzy-long");
    EXPECT_STREQ(L"XYZ|10", length->GetText());
    // One change of s gives one report, although it arrives through two arguments, and the report
    // already holds both new parts. A second entry, or a mixed text such as "XYZ|6", would fail
    // here.
    EXPECT_EQ(std::vector<std::wstring> {L"XYZ|10"}, counter.texts);
    // The counter is destroyed before the node, which was declared earlier, so it has to be taken
    // off the node first.
    length->RemoveListener(&counter);
}

namespace {

// The time FakeClock returns, in milliseconds. TickNow sets it before installing the clock.
uint32_t g_fakeNow = 0;

// Has the signature of GetTickCount, so it can stand in for the system's tick counter.
DWORD WINAPI FakeClock()
{
    return g_fakeNow;
}

// Local time in the fixed-width form the clock node shows. Since the fields run from year to
// second, comparing two such texts as strings also compares them in time.
std::wstring LocalIsoNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    WideString text;
    text.FormatIsoDateTime(now);
    return text.CStr();
}

// Ticks the timer as its due WM_TIMER would, on a clock of the test's own.
void TickNow(const UiTimer& timer)
{
    UiTimerEntry* entry = FindUiTimerEntry(timer.GetId());
    // A fatal failure here returns from this helper only; the calling test goes on.
    ASSERT_NE(nullptr, entry);
    // Moves the clock exactly to the due time, so the entry is neither early nor late when it
    // fires.
    g_fakeNow = entry->GetDue();
    SetUiTimerClock(&FakeClock);
    entry->Fire();
    // Takes the fake clock out again at once, so that later timers do not run on a time that
    // stands still.
    SetUiTimerClock(nullptr);
}

}  // namespace

TEST_F(ExpressionFunctionsTest, CurrentDateTimeIsOneSharedNodeOnATimer)
{
    // Taken before the first parse and compared after the last reference is gone, so a node left
    // interned by this test makes the two differ.
    const InternCounts before = InternCounts::Now();
    // Taken before and after the parse, the two times bracket the one the node shows, so the test
    // holds even when the second turns in between.
    const std::wstring earliest = LocalIsoNow();
    ExpressionNodeRef first = Parse(L"CurrentIso8601DateTime()", &properties_);
    ExpressionNodeRef second = Parse(L"Concat('now ', CurrentIso8601DateTime())", &properties_);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_EQ(2, second->GetInputCount());
    EXPECT_EQ(first.Get(), second->GetInput(1)) << "both expressions share the clock node";
    const std::wstring latest = LocalIsoNow();

    EXPECT_EQ(ExpressionValueKindString, first->GetKind());
    const std::wstring shown = first->GetText();
    // The length of a text like 2024-03-05T13:07:09, with no fraction and no zone; the 'T' follows
    // the ten characters of the date.
    EXPECT_EQ(19u, shown.size()) << Narrow(shown);
    EXPECT_EQ(L'T', shown[10]);
    EXPECT_LE(earliest, shown);
    EXPECT_GE(latest, shown);
    EXPECT_EQ(L"now " + shown, std::wstring(second->GetText()));

    // The cast holds because the whole expression is this one call, so the root node is the
    // function's own node.
    auto* clock = static_cast<FunctionCallCurrentIso8601DateTimeExpression*>(first.Get());
    // Keeps the id rather than the timer, because the last checks look the timer up after its node
    // has gone.
    const int32_t timerId = clock->GetTimer().GetId();
    const UiTimerEntry* entry = FindUiTimerEntry(timerId);
    ASSERT_NE(nullptr, entry);
    // Aimed at the next whole second.
    EXPECT_GE(entry->GetInterval(), 1);
    // The interval is what remains of the current second: 250 ms into it, 750 ms are left. Zero
    // would fire again without the time having moved.
    EXPECT_LE(entry->GetInterval(), 1000);

    // A tick after the second has turned shows the new time and tells the
    // listeners; one that finds the same second tells nobody.
    ChangeCounter counter;
    ASSERT_TRUE(second->AddListener(&counter));
    const DWORD start = GetTickCount();
    // Waits in real time for the second to turn, for at most five seconds. Sleep dispatches no
    // window messages, so the node keeps its old text until TickNow fires it. The unsigned
    // subtraction stays right when the tick count wraps.
    while (LocalIsoNow() == shown && GetTickCount() - start < 5000)
        Sleep(10);
    TickNow(clock->GetTimer());
    ASSERT_EQ(1u, counter.texts.size());
    EXPECT_EQ(L"now " + std::wstring(first->GetText()), counter.texts[0]);
    EXPECT_NE(shown, first->GetText());
    // The tick has aimed the timer at the following second again, so the clock keeps running after
    // its first update.
    EXPECT_GE(FindUiTimerEntry(timerId)->GetInterval(), 1);
    EXPECT_LE(FindUiTimerEntry(timerId)->GetInterval(), 1000);
    second->RemoveListener(&counter);

    // The timer lives as long as the node does.
    second.Reset();
    // The first expression still holds the shared clock node, so dropping the second must not stop
    // the timer.
    EXPECT_NE(nullptr, FindUiTimerEntry(timerId));
    first.Reset();
    EXPECT_EQ(nullptr, FindUiTimerEntry(timerId));
    EXPECT_TRUE(before == InternCounts::Now());
}

namespace {

// A key of the test's own under HKCU, removed with everything below it.
class TestRegistryKey {
public:
    TestRegistryKey()
    {
        wchar_t path[96];
        // The process id keeps test runs going on at the same time apart. The path is at most 48
        // characters, well within the buffer.
        swprintf(path, 96, L"Software\\TeskTests\\ExpressionFunctions%lu", GetCurrentProcessId());
        path_ = path;
        // Clears what an aborted run with the same process id may have left. The key is usually
        // missing, so the result is ignored. The key is not created here: it first appears when a
        // value is set.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    ~TestRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
    // A copy would delete the same key a second time, while the other object still uses it.
    TestRegistryKey(const TestRegistryKey&) = delete;
    TestRegistryKey& operator=(const TestRegistryKey&) = delete;

    const std::wstring& Path() const { return path_; }
    // Below names a subkey of the test's key, created when missing.
    bool SetDword(const wchar_t* name, DWORD value, const wchar_t* below = nullptr) const
    {
        const std::wstring path = below ? path_ + L"\\" + below : path_;
        return RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name, REG_DWORD, &value, sizeof(value)) ==
            ERROR_SUCCESS;
    }
    bool SetString(const wchar_t* name, const std::wstring& text) const
    {
        // The size is in bytes and includes the terminator: "printer" is 8 characters with it, so
        // 16 bytes.
        return RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), name, REG_SZ, text.c_str(),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    // Stores the data as given, so the type and the size can disagree, which the other setters do
    // not allow.
    bool SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) const
    {
        return RegSetKeyValueW(HKEY_CURRENT_USER, path_.c_str(), name, type, data, size) == ERROR_SUCCESS;
    }

private:
    std::wstring path_;
};

// Waits for the watcher's notification, then runs the polling timer's tick
// directly rather than waiting for its second.
bool DeliverRegistryChange(const FunctionCallRegKeyValueExpression* node)
{
    // A node that has no watch has no event. Returning false then, or after five seconds, makes
    // the caller's assertion fail instead of hanging the test.
    HANDLE event = node->GetWatcher().GetEvent();
    if (!event || WaitForSingleObject(event, 5000) != WAIT_OBJECT_0)
        return false;
    // Runs after the event has been signalled, so the tick finds the change waiting.
    RegistryWatcherTimerProc(nullptr, nullptr);
    return true;
}

}  // namespace

TEST_F(ExpressionFunctionsTest, RegKeyValueReadsTheValueTypes)
{
    TestRegistryKey key;
    const std::wstring base = L"HKCU\\" + key.Path();
    // The number is read back as a signed 32-bit value, so 0xFFFFFFFE shows as -2.
    ASSERT_TRUE(key.SetDword(L"Count", 0xFFFFFFFEu));
    ASSERT_TRUE(key.SetString(L"Name", L"printer"));
    ASSERT_TRUE(key.SetString(L"Blank", L""));
    // An empty name is the key's default value, the one read when the path names no value.
    ASSERT_TRUE(key.SetString(L"", L"default"));
    const BYTE binary[4] = {1, 2, 3, 4};
    ASSERT_TRUE(key.SetRaw(L"Binary", REG_BINARY, binary, sizeof(binary)));
    // Two bytes where a DWORD needs four: the read must give undefined and not a number made from
    // missing bytes.
    const BYTE shortDword[2] = {1, 0};
    ASSERT_TRUE(key.SetRaw(L"Short", REG_DWORD, shortDword, sizeof(shortDword)));
    // Stored without a terminator, as the registry permits. The reader has to end the text itself
    // and still give "ab".
    const wchar_t unterminated[] = {L'a', L'b'};
    ASSERT_TRUE(key.SetRaw(L"Unterminated", REG_SZ, unterminated, sizeof(unterminated)));
    // The terminator counts towards the limit. Huge fills the limit with characters and goes over
    // by its terminator, while Largest has one character fewer and fits exactly. The expected
    // length of 32767 corresponds to a limit of 65536 bytes.
    ASSERT_TRUE(key.SetString(L"Huge", std::wstring(kMaxRegKeyValueBytes / sizeof(wchar_t), L'x')));
    ASSERT_TRUE(key.SetString(L"Largest", std::wstring(kMaxRegKeyValueBytes / sizeof(wchar_t) - 1, L'y')));
    properties_.SetString(L"base", base.c_str());
    // Two backslashes in the property's text. They part the key path from the value name, while a
    // single one parts the keys within the path.
    properties_.SetString(L"sep", L"\\\\");

    // The value can be named after the double backslash or as the second argument, but doing both
    // gives undefined. A missing key, a missing value, an unknown root and an unsupported type
    // give undefined as well.
    const Case cases[] = {
        {L"RegKeyValue(Concat(base, sep, 'Count'))", L"Number:-2"},
        {L"RegKeyValue(Concat(base, sep, 'Name'))", L"String:printer"},
        {L"RegKeyValue(base, 'Name')", L"String:printer"},
        {L"RegKeyValue(Concat(base, sep, 'Blank'))", L"String:"},
        {L"RegKeyValue(base)", L"String:default"},
        {L"RegKeyValue(Concat(base, sep))", L"String:default"},
        {L"RegKeyValue(Concat(base, sep, 'Binary'))", L"Undefined:undefined"},
        {L"RegKeyValue(Concat(base, sep, 'Short'))", L"Undefined:undefined"},
        {L"RegKeyValue(Concat(base, sep, 'Unterminated'))", L"String:ab"},
        {L"RegKeyValue(Concat(base, sep, 'Missing'))", L"Undefined:undefined"},
        {L"RegKeyValue(Concat(base, 'Elsewhere', sep, 'Name'))", L"Undefined:undefined"},
        {L"RegKeyValue(Concat(base, sep, 'Name'), 'Name')", L"Undefined:undefined"},
        {L"RegKeyValue('HKNOPE\\\\Software')", L"Undefined:undefined"},
        {L"RegKeyValue(Concat(base, sep, 'Huge'))", L"Undefined:undefined"},
        {L"GetLength(RegKeyValue(Concat(base, sep, 'Largest')))", L"Number:32767"},
    };
    ExpectCases(cases, sizeof(cases) / sizeof(cases[0]), &properties_);
}

TEST_F(ExpressionFunctionsTest, RegKeyValueFollowsTheRegistry)
{
    TestRegistryKey key;
    const std::wstring path = L"HKCU\\" + key.Path() + L"\\Sub\\\\Level";
    // The count is shared by all nodes, so the checks compare against its starting value and not
    // against zero.
    const int32_t watchersBefore = FunctionCallRegKeyValueExpression::GetLiveWatcherCount();
    properties_.SetString(L"path", path.c_str());
    ExpressionNodeRef value = Parse(L"RegKeyValue(path)", &properties_);
    ASSERT_TRUE(value);
    auto* node = static_cast<FunctionCallRegKeyValueExpression*>(value.Get());
    EXPECT_EQ(ExpressionValueKindUndefined, node->GetKind()) << "the key does not exist yet";
    EXPECT_TRUE(node->IsWatching());
    EXPECT_EQ(watchersBefore + 1, FunctionCallRegKeyValueExpression::GetLiveWatcherCount());
    ChangeCounter counter;
    ASSERT_TRUE(value->AddListener(&counter));

    // The key appears with the value: the watcher on its ancestor brings it.
    ASSERT_TRUE(key.SetDword(L"Level", 0, L"Sub"));
    // Creating the key, its subkey and the value can arrive as separate notifications, and an
    // early one may find no value yet. Up to five rounds are allowed before the check below
    // decides.
    for (int round = 0; round < 5 && node->GetKind() == ExpressionValueKindUndefined; ++round)
        ASSERT_TRUE(DeliverRegistryChange(node));
    // A stored 0 must be told apart from a missing value, which would read as undefined.
    EXPECT_STREQ(L"0", node->GetText());
    HKEY sub = nullptr;
    // Opened directly so that the next steps change one existing value and create no keys; a
    // single delivery is then enough for each.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, (key.Path() + L"\\Sub").c_str(), 0, KEY_SET_VALUE, &sub));
    const DWORD seven = 7;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(sub, L"Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4));
    ASSERT_TRUE(DeliverRegistryChange(node));
    EXPECT_STREQ(L"7", node->GetText());
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(sub, L"Level"));
    RegCloseKey(sub);
    ASSERT_TRUE(DeliverRegistryChange(node));
    EXPECT_EQ(ExpressionValueKindUndefined, node->GetKind());
    // At least "0", "7" and "undefined" were reported. The checks count from the end, so that
    // further reports before them do no harm.
    ASSERT_GE(counter.texts.size(), 3u);
    EXPECT_EQ(L"7", counter.texts[counter.texts.size() - 2]);
    EXPECT_EQ(L"undefined", counter.texts.back());

    // A path that no longer parses stops the watch; a good one starts it again.
    properties_.SetString(L"path", L"nowhere");
    // No registry change is delivered here: the property change alone makes the node read and
    // watch again.
    EXPECT_EQ(ExpressionValueKindUndefined, node->GetKind());
    EXPECT_FALSE(node->IsWatching());
    EXPECT_EQ(watchersBefore, FunctionCallRegKeyValueExpression::GetLiveWatcherCount());
    ASSERT_TRUE(key.SetString(L"Name", L"back"));
    properties_.SetString(L"path", (L"HKCU\\" + key.Path() + L"\\\\Name").c_str());
    EXPECT_STREQ(L"back", node->GetText());
    EXPECT_TRUE(node->IsWatching());
    EXPECT_EQ(watchersBefore + 1, FunctionCallRegKeyValueExpression::GetLiveWatcherCount());

    value->RemoveListener(&counter);
    // Drops the last reference, which ends the watch. The plain pointer in node must not be used
    // after this.
    value.Reset();
    EXPECT_EQ(watchersBefore, FunctionCallRegKeyValueExpression::GetLiveWatcherCount());
}

TEST_F(ExpressionFunctionsTest, RegKeyValueWatchersAreBounded)
{
    TestRegistryKey key;
    ASSERT_TRUE(key.SetString(L"Name", L"v"));
    const std::wstring path = L"HKCU\\" + key.Path() + L"\\\\Name";
    const int32_t watchersBefore = FunctionCallRegKeyValueExpression::GetLiveWatcherCount();
    std::vector<ExpressionNodeRef> nodes;
    // Runs one step past the bound. With a bound of 3 and no watchers before, i goes from 0 to 3
    // and makes four nodes, of which three can watch.
    for (int32_t i = watchersBefore; i <= kMaxRegKeyValueWatchers; ++i) {
        // Distinct argument nodes make distinct function nodes.
        properties_.SetString((L"p" + std::to_wstring(i)).c_str(), path.c_str());
        nodes.push_back(Parse((L"RegKeyValue(p" + std::to_wstring(i) + L")").c_str(), &properties_));
        ASSERT_TRUE(nodes.back());
        // Holds for the last node too: reaching the bound costs a node its updates, not its value.
        EXPECT_STREQ(L"v", nodes.back()->GetText());
    }
    EXPECT_EQ(kMaxRegKeyValueWatchers, FunctionCallRegKeyValueExpression::GetLiveWatcherCount());
    auto* last = static_cast<FunctionCallRegKeyValueExpression*>(nodes.back().Get());
    EXPECT_EQ(nullptr, last->GetWatcher().GetEvent()) << "the node past the bound reads but does not watch";
    // Releases the nodes together, and the count must return to where it started; otherwise later
    // nodes would find fewer watchers left.
    nodes.clear();
    EXPECT_EQ(watchersBefore, FunctionCallRegKeyValueExpression::GetLiveWatcherCount());
}

}  // namespace tesk
