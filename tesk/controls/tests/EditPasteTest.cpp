/*
 * Pastes clipboard text into real edit controls with WM_PASTE and compares the control's text with
 * a table. Each row gets a window and edit of its own: the filters are set, the clipboard filled,
 * the message sent, and the window dropped before the next row. WM_PASTE is sent, not posted, so
 * the result can be read at once.
 */
#include "tesk/controls/hosted/Edit.h"

#include "tesk/controls/hosted/MultiLineEdit.h"
#include "tesk/controls/tests/EditFixture.h"

#include <gtest/gtest.h>

#include <string>

// Every test here uses the clipboard, which all processes of the session
// share: they run in a program of their own under a resource lock.

namespace tesk {
namespace {

using tesk_test::EditTest;
using tesk_test::GetWindowTextOf;
using tesk_test::SetClipboardText;

// Filters strip characters from the paste and do not refuse it as a whole: "4a5b6" with digits
// allowed arrives as 456 and replaces the selected y, giving x456. If nothing passes, the
// selection is still deleted and x remains, whereas an empty clipboard leaves xy.
TEST_F(EditTest, PastesAreFiltered)
{
    struct Case {
        const char* what;
        void (*setup)(Edit& edit);
        const wchar_t* clipboard;  // null: an empty clipboard
        const wchar_t* expected;   // the text "xy" with "y" selected before the paste
    };
    const Case cases[] = {
        {"plain", [](Edit&) {}, L"123", L"x123"},
        {"read only", [](Edit& e) { e.SetReadOnly(true); }, L"123", L"xy"},
        {"empty clipboard", [](Edit&) {}, nullptr, L"xy"},
        {"digits only", [](Edit& e) { e.SetAllowedCharacters(L"0123456789xy"); }, L"4a5b6", L"x456"},
        {"no high ANSI", [](Edit& e) { e.SetAllowHighAnsiCharacters(false); }, L"ab\u00e9c\u20acd", L"xabcd"},
        {"no Unicode", [](Edit& e) { e.SetAllowUnicodeCharacters(false); }, L"ab\u00e9c\u20acd", L"xab\u00e9cd"},
        {"disallowed", [](Edit& e) { e.SetDisallowedCharacters(L"-"); }, L"1-2-3", L"x123"},
        {"control characters too", [](Edit& e) { e.SetAllowedCharacters(L"abxy"); }, L"a\tb", L"xab"},
        {"everything filtered", [](Edit& e) { e.SetAllowedCharacters(L"0xy"); }, L"abc", L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit* edit = CreateEditWindow<Edit>();
        c.setup(*edit);
        const HWND control = edit->GetOwnHwnd();
        ASSERT_TRUE(SetClipboardText(control, c.clipboard));
        // The text goes in after the setup, because changing a filter clears the control.
        SetWindowTextW(control, L"xy");
        SendMessageW(control, EM_SETSEL, 1, 2);
        EXPECT_EQ(0, SendMessageW(control, WM_PASTE, 0, 0));
        EXPECT_EQ(c.expected, GetWindowTextOf(control));
        window_.reset();
    }
}

// A \r\n pair becomes one space, not two, and a lone \r or \n also becomes one. Tabs have a switch
// of their own: allowing line breaks does not let them through.
TEST_F(EditTest, MultiLinePastesJoinLinesAndTurnTabsIntoSpaces)
{
    struct Case {
        bool allowLineBreaks;
        bool allowTabs;
        const wchar_t* clipboard;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {false, false, L"one\r\ntwo", L"one two"},
        {false, false, L"a\rb\nc", L"a b c"},
        {true, false, L"a\tb", L"a b"},
        {true, true, L"a\tb", L"a\tb"},
        {true, false, L"one\r\ntwo", L"one\r\ntwo"},
    };
    for (const Case& c : cases) {
        // The trace gives the length of the text and the two flags, so the first row reads
        // 8falsefalse.
        SCOPED_TRACE(testing::Message() << std::wstring(c.clipboard).size() << c.allowLineBreaks << c.allowTabs);
        auto* edit = CreateEditWindow<MultiLineEdit>();
        edit->SetAllowLineBreaks(c.allowLineBreaks);
        edit->SetAllowTabs(c.allowTabs);
        const HWND control = edit->GetOwnHwnd();
        ASSERT_TRUE(SetClipboardText(control, c.clipboard));
        SendMessageW(control, WM_PASTE, 0, 0);
        EXPECT_EQ(c.expected, GetWindowTextOf(control));
        window_.reset();
    }
}

}  // namespace
}  // namespace tesk
