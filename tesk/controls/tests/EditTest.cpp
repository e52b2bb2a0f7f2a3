/*
 * Drives the single-line, password and multi-line edits at two levels: as bare elements for the
 * type registry and the property table, and inside a window, where messages go straight to the
 * native control. Most window tests change the element through a setter or property and then read
 * the style, text or limit back from the control's handle. Hosting the edit anew replaces that
 * handle, so tests that do it fetch the handle again before checking that the stored settings have
 * carried over. The beep counter and the panel's journal come from the fixture and record what the
 * control's text does not show.
 */
#include "tesk/controls/hosted/Edit.h"

#include "tesk/controls/hosted/MultiLineEdit.h"
#include "tesk/controls/hosted/PasswordEdit.h"
#include "tesk/controls/tests/EditFixture.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::GetWindowTextOf;
using tesk_test::HostedControlTest;
using tesk_test::ProbeElement;
using tesk_test::PumpMessages;
using tesk_test::RecordingPanel;
using tesk_test::SetClipboardText;

using tesk_test::EditTest;
using tesk_test::g_beeps;

// Gives the expected text of a colour by the framework's own formatting, so the property table
// need not spell out the default. A null string becomes an empty one, because building a
// std::wstring from null is undefined.
std::wstring FormatColorName(int32_t value)
{
    WideString text;
    FormatColor(ColorValue(value), text);
    return text.CStr() ? text.CStr() : L"";
}

// Creates each edit by its registered name and checks that name, type id and lookup agree. A query
// for a base type returns the same pointer, while the plain Edit at the end shows that a query for
// a derived type yields null.
TEST_F(EditTest, TheThreeEditsAreRegisteredWithTheirOwnTypeIds)
{
    struct Case {
        const wchar_t* name;
        int32_t typeId;
    };
    for (const Case& c :
        {Case {L"Edit", Edit::GetClassTypeId()}, Case {L"PasswordEdit", PasswordEdit::GetClassTypeId()},
            Case {L"MultiLineEdit", MultiLineEdit::GetClassTypeId()}}) {
        SCOPED_TRACE(testing::Message() << c.typeId);
        ElementFactory create = GetElementFactory(c.name);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<Element> element(create());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        EXPECT_EQ(c.typeId, element->GetTypeId());
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        EXPECT_EQ(element.get(), element->AsEdit()) << "each is an Edit";
        EXPECT_EQ(element.get(), element->QueryType(HwndControl::GetClassTypeId()));
    }
    EXPECT_NE(Edit::GetClassTypeId(), PasswordEdit::GetClassTypeId());
    EXPECT_NE(Edit::GetClassTypeId(), MultiLineEdit::GetClassTypeId());
    Edit edit;
    EXPECT_EQ(nullptr, edit.QueryType(PasswordEdit::GetClassTypeId()));
}

// One expected row of the property table. The default is an owned string because the border
// colour's text is computed at run time and a bare pointer to it would dangle.
struct PropertyCase {
    const wchar_t* name;
    std::wstring defaultText;
    const wchar_t* newText;
};

// Checks the rows against the first names the element lists, in order, then reads the default,
// writes the new text and reads it back. More names may follow the rows, hence the >= on the
// count. An ASSERT here leaves only this helper, so the calling test goes on with its next
// element. The element keeps the new values, so it must come in with its defaults.
void ExpectRoundTrips(Element& element, const std::vector<PropertyCase>& cases)
{
    PointerArray names;
    element.EnumPropertyNames(names);
    ASSERT_GE(names.GetCount(), static_cast<int32_t>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const PropertyCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_STREQ(c.name, static_cast<const wchar_t*>(names.At(static_cast<int32_t>(i))));
        WideString value;
        ASSERT_TRUE(element.GetProperty(c.name, value));
        // A null string counts as empty here, so a property without text matches an empty default.
        EXPECT_EQ(c.defaultText, value.CStr() ? value.CStr() : L"");
        EXPECT_EQ(kErrorNone, element.SetProperty(c.name, c.newText));
        ASSERT_TRUE(element.GetProperty(c.name, value));
        EXPECT_STREQ(c.newText, value.CStr() ? value.CStr() : L"");
    }
}

// A derived class lists its own properties before those of Edit: ReadOnly is row 0 of an Edit, row
// 1 of a PasswordEdit after MaskCharacters, and row 5 of a MultiLineEdit after its five. A
// property added in the middle of a table shifts the rows behind it and fails here. The elements
// have no window, so the values must be held by the element itself.
TEST_F(EditTest, PropertiesRoundTripInTableOrderThroughTheWholeChain)
{
    const std::vector<PropertyCase> editRows = {
        {L"ReadOnly", L"false", L"true"},
        {L"MaxCharacters", L"0", L"12"},
        {L"HorizontalAlignment", L"Left", L"Right"},
        {L"AllowHighAnsiCharacters", L"true", L"false"},
        {L"AllowUnicodeCharacters", L"true", L"false"},
        {L"AllowedCharacters", L"", L"0123456789"},
        {L"DisallowedCharacters", L"", L"5"},
        {L"BorderColor", FormatColorName(-26), L"#102030"},
    };
    Edit edit;
    ExpectRoundTrips(edit, editRows);

    PasswordEdit password;
    // The password row goes in first and the shared rows are appended, which mirrors the order
    // expected from the element.
    std::vector<PropertyCase> passwordRows = {{L"MaskCharacters", L"true", L"false"}};
    passwordRows.insert(passwordRows.end(), editRows.begin(), editRows.end());
    ExpectRoundTrips(password, passwordRows);

    MultiLineEdit multiLine;
    std::vector<PropertyCase> multiLineRows = {
        {L"Lines", L"5", L"3"},
        {L"ScrollBars", L"Both", L"Vertical"},
        {L"WordWrap", L"true", L"false"},
        {L"AllowLineBreaks", L"true", L"false"},
        {L"AllowTabs", L"false", L"true"},
    };
    multiLineRows.insert(multiLineRows.end(), editRows.begin(), editRows.end());
    ExpectRoundTrips(multiLine, multiLineRows);
}

// Names and values are matched by case: "readonly" is no property and "both" is no scroll bar
// value. A known name with a bad value gives a different error from an unknown name. All rows use
// one edit, and since every row is refused, its defaults hold to the end.
TEST_F(EditTest, UnknownNamesAndBadValuesAreRefusedAndTheOldValueStays)
{
    MultiLineEdit edit;
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        int32_t error;
        const wchar_t* kept;
    };
    const Case cases[] = {
        {L"readonly", L"true", kErrorNoSuchProperty, nullptr},
        {L"Text", L"abc", kErrorNoSuchProperty, nullptr},
        {L"ReadOnly", L"yes", kErrorInvalidValue, L"false"},
        {L"MaxCharacters", L"-1", kErrorInvalidValue, L"0"},
        {L"HorizontalAlignment", L"Center", kErrorInvalidValue, L"Left"},
        {L"HorizontalAlignment", L"Middle", kErrorInvalidValue, L"Left"},
        {L"Lines", L"0", kErrorInvalidValue, L"5"},
        {L"Lines", L"-2", kErrorInvalidValue, L"5"},
        {L"ScrollBars", L"both", kErrorInvalidValue, L"Both"},
        {L"AllowTabs", L"1", kErrorInvalidValue, L"false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.name).size() << " " << std::wstring(c.value).size());
        EXPECT_EQ(c.error, edit.SetProperty(c.name, c.value));
        // A null here marks a row whose name is unknown, so there is no value to read back.
        if (c.kept) {
            WideString value;
            ASSERT_TRUE(edit.GetProperty(c.name, value));
            EXPECT_STREQ(c.kept, value.CStr());
        }
    }
    // The setters refuse the same values when called directly.
    EXPECT_EQ(kErrorInvalidValue, edit.SetMaxCharacters(-1));
    // Other tests set 0 and 2 as alignments; the 1 between them is refused, just as the text
    // Center is.
    EXPECT_EQ(kErrorInvalidValue, edit.SetHorizontalAlignment(1));
    EXPECT_EQ(kErrorInvalidValue, edit.SetLines(0));
    EXPECT_EQ(0, edit.GetMaxCharacters());
    EXPECT_EQ(5, edit.GetLines());
}

// A character must pass every filter at once: with "abc" allowed and "b" disallowed, b is refused
// and c goes in. Turning high ANSI off also stops 0x20AC although Unicode is still allowed, while
// turning Unicode off leaves 0x00E9 typeable. An accepted character makes no sound and a refused
// one beeps exactly once.
TEST_F(EditTest, TypedCharactersPassTheFiltersOrBeep)
{
    struct Case {
        bool allowHighAnsi;
        bool allowUnicode;
        const wchar_t* allowed;
        const wchar_t* disallowed;
        wchar_t typed;
        bool accepted;
    };
    const Case cases[] = {
        {true, true, L"", L"", L'a', true},
        {true, true, L"", L"", 0x20AC, true},
        {false, true, L"", L"", L'a', true},
        {false, true, L"", L"", 0x00E9, false},
        {false, true, L"", L"", 0x20AC, false},
        {true, false, L"", L"", 0x00E9, true},
        {true, false, L"", L"", 0x20AC, false},
        {true, true, L"0123456789", L"", L'7', true},
        {true, true, L"0123456789", L"", L'x', false},
        {true, true, L"0123456789", L"", L' ', false},
        {true, true, L"", L"@:", L'@', false},
        {true, true, L"", L"@:", L'b', true},
        {true, true, L"abc", L"b", L'b', false},
        {true, true, L"abc", L"b", L'c', true},
    };
    Edit* edit = CreateEditWindow<Edit>();
    const HWND control = edit->GetOwnHwnd();
    ASSERT_NE(nullptr, control);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << static_cast<int>(c.typed) << " allowed "
                                        << std::wstring(c.allowed).size());
        // The edit is shared by all rows, so each row sets all four filters; one left out would
        // keep its value from the row before.
        edit->SetAllowHighAnsiCharacters(c.allowHighAnsi);
        edit->SetAllowUnicodeCharacters(c.allowUnicode);
        edit->SetAllowedCharacters(c.allowed);
        edit->SetDisallowedCharacters(c.disallowed);
        // Text and beep count are cleared after the filters are set, so both checks below concern
        // this one character.
        SetWindowTextW(control, L"");
        g_beeps = 0;
        SendMessageW(control, WM_CHAR, c.typed, 1);
        EXPECT_EQ(c.accepted ? std::wstring(1, c.typed) : std::wstring(), GetWindowTextOf(control));
        EXPECT_EQ(c.accepted ? 0 : 1, g_beeps);
    }

    // Control characters are never filtered: Backspace still deletes.
    edit->SetAllowedCharacters(L"0123456789");
    // Both digits pass the filter, then Backspace arrives as WM_CHAR with a code that is not in
    // the allowed set. It must delete the 2 and leave the 4 without a beep.
    SendMessageW(control, WM_CHAR, L'4', 1);
    SendMessageW(control, WM_CHAR, L'2', 1);
    g_beeps = 0;
    SendMessageW(control, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(L"4", GetWindowTextOf(control));
    EXPECT_EQ(0, g_beeps);
}

// The text goes even when the new filter would let it through: 123 consists of allowed digits and
// is cleared all the same. Setting a filter to the value it already has leaves the text alone, and
// so do read-only and the character limit, which are not filters.
TEST_F(EditTest, ChangingAFilterClearsTheText)
{
    Edit* edit = CreateEditWindow<Edit>();
    const HWND control = edit->GetOwnHwnd();
    struct Case {
        int32_t (*change)(Edit& edit);
        bool clears;
    };
    // The order of the rows matters, because the edit carries its settings from one to the next.
    // The second row repeats the first and the fifth repeats the fourth, so they find the value
    // already set and expect no clearing.
    const Case cases[] = {
        {[](Edit& e) { return e.SetAllowedCharacters(L"0123456789"); }, true},
        {[](Edit& e) { return e.SetAllowedCharacters(L"0123456789"); }, false},
        {[](Edit& e) { return e.SetDisallowedCharacters(L"x"); }, true},
        {[](Edit& e) { return e.SetAllowHighAnsiCharacters(false); }, true},
        {[](Edit& e) { return e.SetAllowHighAnsiCharacters(false); }, false},
        {[](Edit& e) { return e.SetAllowUnicodeCharacters(false); }, true},
        {[](Edit& e) { return e.SetReadOnly(true); }, false},
        {[](Edit& e) { return e.SetMaxCharacters(40); }, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        SetWindowTextW(control, L"123");
        EXPECT_EQ(kErrorNone, c.change(*edit));
        EXPECT_EQ(c.clears ? L"" : L"123", GetWindowTextOf(control));
    }
}

// Follows the settings through three stages: set before there is a control, changed on the live
// control, and applied again to a replacement. The setters therefore have to store the value as
// well as pass it on.
TEST_F(EditTest, ReadOnlyLimitAndAlignmentReachTheControlAndEachNewControl)
{
    // The edit is built here and handed to the fixture, so that the setters run before any native
    // control exists.
    auto* edit = new Edit;
    edit->SetReadOnly(true);
    edit->SetMaxCharacters(7);
    edit->SetHorizontalAlignment(2);
    CreateEditWindow(edit);
    HWND control = edit->GetOwnHwnd();
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(GetWindowStyle(control) & ES_READONLY);
    EXPECT_EQ(7, SendMessageW(control, EM_GETLIMITTEXT, 0, 0));
    EXPECT_TRUE(GetWindowExStyle(control) & WS_EX_RIGHT);
    EXPECT_TRUE(GetWindowStyle(control) & ES_AUTOHSCROLL);

    edit->SetReadOnly(false);
    EXPECT_FALSE(GetWindowStyle(control) & ES_READONLY);
    edit->SetMaxCharacters(3);
    EXPECT_EQ(3, SendMessageW(control, EM_GETLIMITTEXT, 0, 0));
    // Typing has to come after read-only is switched off, since a read-only control takes no
    // characters. With the limit at 3, the d is dropped and abc stays.
    SendMessageW(control, WM_CHAR, L'a', 1);
    SendMessageW(control, WM_CHAR, L'b', 1);
    SendMessageW(control, WM_CHAR, L'c', 1);
    SendMessageW(control, WM_CHAR, L'd', 1);
    EXPECT_EQ(L"abc", GetWindowTextOf(control));

    // Right to left: the control reads right to left, and Left lays it out so.
    ASSERT_EQ(kErrorNone, edit->SetProperty(L"LayoutDirection", L"RightToLeft"));
    EXPECT_TRUE(GetWindowExStyle(control) & WS_EX_RTLREADING);
    // Until this call the alignment is still the 2 set at the start, so the reading order is
    // checked with right alignment and the mirrored layout with left.
    edit->SetHorizontalAlignment(0);
    EXPECT_TRUE(GetWindowExStyle(control) & WS_EX_LAYOUTRTL);

    // A new control gets the stored values again.
    edit->SetReadOnly(true);
    // Hosting the edit again, even in the same window, makes a new native control. The old handle
    // no longer stands for the edit, so it is compared once and then replaced.
    edit->SetHostWindow(window_->GetWindow());
    ASSERT_NE(control, edit->GetOwnHwnd());
    control = edit->GetOwnHwnd();
    EXPECT_TRUE(GetWindowStyle(control) & ES_READONLY);
    EXPECT_EQ(3, SendMessageW(control, EM_GETLIMITTEXT, 0, 0));
}

// The mask character itself is not fixed by the test, since it can differ with the native control
// in use. It is taken from the edit once, must not be zero, and serves as the reference for the
// later checks.
TEST_F(EditTest, APasswordEditShowsItsMaskUnlessToldNot)
{
    auto* edit = CreateEditWindow<PasswordEdit>();
    const HWND control = edit->GetOwnHwnd();
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(GetWindowStyle(control) & ES_PASSWORD);
    const wchar_t mask = edit->GetMaskCharacter();
    EXPECT_NE(0, mask) << "the control's own or *";
    EXPECT_EQ(mask, static_cast<wchar_t>(SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0)));

    EXPECT_EQ(kErrorNone, edit->SetProperty(L"MaskCharacters", L"false"));
    // EM_GETPASSWORDCHAR answers 0 when no mask is set, which is how an edit control shows plain
    // text.
    EXPECT_EQ(0, SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0)) << "the text is shown";
    EXPECT_EQ(kErrorNone, edit->SetProperty(L"MaskCharacters", L"true"));
    EXPECT_EQ(mask, static_cast<wchar_t>(SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0)));

    // A later control keeps the first control's mask, also while hidden text.
    edit->SetMaskCharacters(false);
    // The replacement is created while masking is off, so it has to start with no mask character.
    // Switching masking on afterwards must bring back the first control's character, which shows
    // that the edit remembered it.
    edit->SetHostWindow(window_->GetWindow());
    EXPECT_EQ(0, SendMessageW(edit->GetOwnHwnd(), EM_GETPASSWORDCHAR, 0, 0));
    edit->SetMaskCharacters(true);
    EXPECT_EQ(mask, static_cast<wchar_t>(SendMessageW(edit->GetOwnHwnd(), EM_GETPASSWORDCHAR, 0, 0)));
}

// One typed character gives two events, the update before the change, both with the edit as their
// source. The journal is compared as a whole, so an extra event, such as one raised while the
// window is created, would fail the test.
TEST_F(EditTest, TextChangesBubbleUpAsEditEvents)
{
    Edit* edit = CreateEditWindow<Edit>();
    SendMessageW(edit->GetOwnHwnd(), WM_CHAR, L'a', 1);
    EXPECT_EQ((std::vector<std::string> {"EditTextUpdated", "EditTextChanged"}), panel_->journal);
    ASSERT_EQ(2u, panel_->sources.size());
    EXPECT_EQ(edit, panel_->sources[0]);
    EXPECT_EQ(edit, panel_->sources[1]);
}

// Walks the focus through four children in the order they were added: element, edit, multi-line
// edit, element. Two kinds of focus are checked, the framework's focused element and the window
// that holds the native focus, because they must move together.
TEST_F(EditTest, TabMovesTheFocusBetweenElementsAndNativeControls)
{
    panel_ = new RecordingPanel;
    auto* before = new ProbeElement;
    auto* edit = new Edit;
    auto* multiLine = new MultiLineEdit;
    auto* after = new ProbeElement;
    for (Element* element : std::initializer_list<Element*> {before, edit, multiLine, after}) {
        ASSERT_EQ(kErrorNone, panel_->AddChild(element));
        element->SetMinHeight(Dimension(20));
    }
    // The edits are tab stops of their own accord.
    before->SetIsTabStop(true);
    after->SetIsTabStop(true);
    CreateWindowWith(panel_);
    // GetFocus is checked below, so the window is shown and activated before any focus moves.
    ShowWindow(window_->GetWindow(), SW_SHOW);
    SetActiveWindow(window_->GetWindow());
    // The first text has 8 characters, which gives the selection end expected after the first Tab.
    SetWindowTextW(edit->GetOwnHwnd(), L"selected");
    SetWindowTextW(multiLine->GetOwnHwnd(), L"not selected");

    // Hands a Tab key-down directly to the framework's pre-translation step, without a message
    // loop. The target is the window that would have received the key, so a press inside an edit
    // names the edit's own handle. True means the framework used the key and a loop would not
    // dispatch it.
    auto pressTab = [&](HWND target) {
        MSG message = {};
        message.hwnd = target;
        message.message = WM_KEYDOWN;
        message.wParam = VK_TAB;
        return PreTranslateWindowMessageCore(window_->GetWindow(), &message);
    };

    before->SetFocus();
    ASSERT_EQ(before, GetFocusElement());
    EXPECT_TRUE(pressTab(window_->GetWindow()));
    EXPECT_EQ(edit, GetFocusElement());
    EXPECT_EQ(edit->GetOwnHwnd(), GetFocus()) << "the native focus is on the control";
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit->GetOwnHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(8u, end) << "focusing a single-line edit selects its text";

    EXPECT_TRUE(pressTab(edit->GetOwnHwnd())) << "the control's Tab is the framework's";
    EXPECT_EQ(multiLine, GetFocusElement());
    EXPECT_EQ(multiLine->GetOwnHwnd(), GetFocus());
    SendMessageW(multiLine->GetOwnHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal ends mean an empty selection, wherever the caret stands.
    EXPECT_EQ(start, end) << "a multi-line edit keeps no selection";

    multiLine->SetAllowTabs(true);
    // The return value is not checked here; what counts is that the focus stays where it is.
    pressTab(multiLine->GetOwnHwnd());
    EXPECT_EQ(multiLine, GetFocusElement()) << "a multi-line edit that allows tabs keeps the key";
    EXPECT_EQ(multiLine->GetOwnHwnd(), GetFocus());
    multiLine->SetAllowTabs(false);
    EXPECT_TRUE(pressTab(multiLine->GetOwnHwnd()));
    EXPECT_EQ(after, GetFocusElement());
    // The last element has no native control, so the native focus must leave the edit and go to
    // the window that hosts it.
    EXPECT_EQ(window_->GetWindow(), GetFocus()) << "back on the framework window";
}

// Starts from the defaults, with line breaks allowed, both scroll bars and word wrap, and then
// changes them one by one on the live control. Most show in its style at once; word wrap waits for
// the next control.
TEST_F(EditTest, AMultiLineEditWithoutLineBreaksSwallowsEnter)
{
    auto* edit = CreateEditWindow<MultiLineEdit>();
    const HWND control = edit->GetOwnHwnd();
    EXPECT_TRUE(edit->WantsEnterKey());
    EXPECT_FALSE(edit->WantsTabKey());
    EXPECT_TRUE(GetWindowStyle(control) & ES_MULTILINE);
    EXPECT_TRUE(GetWindowStyle(control) & ES_WANTRETURN);
    EXPECT_TRUE(GetWindowStyle(control) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowStyle(control) & WS_HSCROLL);
    EXPECT_FALSE(GetWindowStyle(control) & ES_AUTOHSCROLL) << "word wrap";

    edit->SetAllowLineBreaks(false);
    EXPECT_FALSE(GetWindowStyle(control) & ES_WANTRETURN);
    // Enter reaches a control as a key-down and then as a carriage return character. The key-down
    // is consumed with a beep and the character is dropped silently, so one press beeps once. With
    // line breaks off, a, carriage return, b leaves ab.
    EXPECT_EQ(0, SendMessageW(control, WM_KEYDOWN, VK_RETURN, 1));
    EXPECT_EQ(1, g_beeps);
    SendMessageW(control, WM_CHAR, L'a', 1);
    SendMessageW(control, WM_CHAR, L'\r', 1);
    SendMessageW(control, WM_CHAR, L'b', 1);
    EXPECT_EQ(L"ab", GetWindowTextOf(control));
    EXPECT_EQ(1, g_beeps) << "the carriage return itself goes silently";
    // An answer of 0 to WM_GETDLGCODE claims no keys, so a dialog may use Enter for its default
    // button.
    EXPECT_EQ(0, SendMessageW(control, WM_GETDLGCODE, 0, 0));

    // 2 leaves just the vertical bar and 0 removes it as well. That 0 is what the new control
    // further down must start with.
    edit->SetScrollBars(2);
    EXPECT_TRUE(GetWindowStyle(control) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowStyle(control) & WS_HSCROLL);
    edit->SetScrollBars(0);
    EXPECT_FALSE(GetWindowStyle(control) & WS_VSCROLL);

    // Word wrap chooses the style of the next control.
    edit->SetWordWrap(false);
    EXPECT_FALSE(GetWindowStyle(control) & ES_AUTOHSCROLL);
    edit->SetHostWindow(window_->GetWindow());
    EXPECT_TRUE(GetWindowStyle(edit->GetOwnHwnd()) & ES_AUTOHSCROLL);
    EXPECT_FALSE(GetWindowStyle(edit->GetOwnHwnd()) & WS_VSCROLL) << "the scroll bars stay as set";
}

// Derives the line height from the framework's own sizes instead of assuming a font. The edits
// differ by the four extra lines of the default five: heights of 20 and 80 would give 60 / 4 = 15,
// and the single-line edit is then checked as 3 + 2 + 15 = 20.
TEST_F(EditTest, TheNaturalSizeCountsLinesAndAverageCharacters)
{
    auto* single = new Edit;
    auto* multi = new MultiLineEdit;
    panel_ = new RecordingPanel;
    ASSERT_EQ(kErrorNone, panel_->AddChild(single));
    ASSERT_EQ(kErrorNone, panel_->AddChild(multi));
    CreateWindowWith(panel_);
    single->Measure(Size {500, 500});
    multi->Measure(Size {500, 500});
    const int32_t lineHeight = (multi->GetDesiredHeight() - single->GetDesiredHeight()) / 4;
    EXPECT_GT(lineHeight, 5);
    EXPECT_EQ(single->GetDesiredHeight(), 3 + 2 + lineHeight) << "three pixels, the border and one line";
    EXPECT_EQ(single->GetDesiredWidth(), multi->GetDesiredWidth());
    // A lower bound for the width: room for 16 average characters, each taken as a mere 3 pixels
    // wide, plus 8 fixed pixels, so more than 56.
    EXPECT_GT(single->GetDesiredWidth(), 6 + 2 + 16 * 3);

    EXPECT_EQ(kErrorNone, multi->SetProperty(L"Lines", L"2"));
    // The number of lines changes the desired size, so setting it has to request a layout. The
    // test then measures directly and does not wait for that layout.
    EXPECT_TRUE(window_->IsLayoutPending());
    multi->Measure(Size {500, 500});
    EXPECT_EQ(3 + 2 + 2 * lineHeight, multi->GetDesiredHeight());
}

// The box is as many average characters wide as the font the control draws
// its text in, so a larger font widens it as it heightens it.
TEST_F(EditTest, TheNaturalWidthCountsAverageCharactersOfTheControlsOwnFont)
{
    // One edit is measured at two font sizes. The previous width starts at 0, so the first
    // comparison just asks for a positive width and the second asks for growth.
    auto* edit = new Edit;
    panel_ = new RecordingPanel;
    ASSERT_EQ(kErrorNone, panel_->AddChild(edit));
    CreateWindowWith(panel_);
    const HWND control = edit->GetOwnHwnd();
    ASSERT_NE(nullptr, control);
    int32_t previousWidth = 0;
    for (const wchar_t* size : {L"9", L"20"}) {
        SCOPED_TRACE(testing::Message() << size);
        ASSERT_EQ(kErrorNone, edit->SetProperty(L"FontSize", size));
        edit->Measure(Size {500, 500});
        // The font is asked of the control after the size change, so a control that kept its old
        // font would not match the measured width.
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(nullptr, font);
        win32::WindowDc dc(nullptr);
        // GetTextMetricsW describes the font currently selected into the device context, so the
        // control's font must be selected first.
        SelectObjectSaver select(dc.get(), font);
        TEXTMETRICW metrics = {};
        ASSERT_TRUE(GetTextMetricsW(dc.get(), &metrics));
        // Six pixels, two for the border and 16 average characters: an average width of 7 gives 8
        // + 112 = 120.
        EXPECT_EQ(6 + 2 + 16 * metrics.tmAveCharWidth, edit->GetDesiredWidth());
        EXPECT_GT(edit->GetDesiredWidth(), previousWidth);
        previousWidth = edit->GetDesiredWidth();
    }
}

// The border takes one pixel on every side and the top gives up one more. For a content area from
// 0 to 150 across, the wrapper runs from 1 to 149 and starts 2 below the top. With a transparent
// border it starts at 0 across and 1 down, so the extra pixel at the top does not depend on the
// border.
TEST_F(EditTest, TheControlSitsBelowTheTopInsideTheBorder)
{
    Edit* edit = CreateEditWindow<Edit>();
    Rect content;
    edit->GetContentRect(content);
    RECT wrapper = GetWindowRectInParent(edit->GetChildHwnd().GetWrapperWindow());
    EXPECT_EQ(content.left + 1, wrapper.left);
    EXPECT_EQ(content.top + 2, wrapper.top);
    EXPECT_EQ(content.right - 1, wrapper.right);
    EXPECT_EQ(content.bottom - 1, wrapper.bottom);

    edit->SetProperty(L"BorderColor", L"Transparent");
    // Messages are pumped before the positions are read, so that a layout requested by the new
    // colour has moved the wrapper. The content rectangle is fetched again for the same reason.
    PumpMessages();
    edit->GetContentRect(content);
    wrapper = GetWindowRectInParent(edit->GetChildHwnd().GetWrapperWindow());
    EXPECT_EQ(content.left, wrapper.left);
    EXPECT_EQ(content.top + 1, wrapper.top);
}

}  // namespace
}  // namespace tesk
