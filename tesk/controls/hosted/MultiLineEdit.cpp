/*
 * Configures a multi-line Windows edit control from element properties. Some settings become
 * window styles that are switched on the live control, and OnControlCreated applies them again to
 * each new one; word wrap is read just when the creation style is built. Line breaks and tabs are
 * policed in two places, typed keys in FilterMessage and WantsTabKey, pasted text in
 * FilterPastedText, so a change to either rule has to cover both.
 */
#include "tesk/controls/hosted/MultiLineEdit.h"

#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"

namespace tesk {

namespace {

using ScrollBarsAdapter = EnumAdapter<kScrollBarsNames>;

const PropertyEntry kMultiLineEditProperties[] = {
    MakeProperty<PositiveIntAdapter, &MultiLineEdit::SetLines, &MultiLineEdit::GetLines>(L"Lines"),
    MakeProperty<ScrollBarsAdapter, &MultiLineEdit::SetScrollBars, &MultiLineEdit::GetScrollBars>(L"ScrollBars"),
    MakeProperty<BoolAdapter, &MultiLineEdit::SetWordWrap, &MultiLineEdit::GetWordWrap>(L"WordWrap"),
    MakeProperty<BoolAdapter, &MultiLineEdit::SetAllowLineBreaks, &MultiLineEdit::GetAllowLineBreaks>(
        L"AllowLineBreaks"),
    MakeProperty<BoolAdapter, &MultiLineEdit::SetAllowTabs, &MultiLineEdit::GetAllowTabs>(L"AllowTabs"),
};
constexpr PropertyTable kMultiLineEditPropertyTable = MakePropertyTable(kMultiLineEditProperties);

}  // namespace

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(MultiLineEdit, Edit);
TESK_DEFINE_ELEMENT_PROPERTIES(MultiLineEdit, Edit, kMultiLineEditPropertyTable);

int32_t MultiLineEdit::SetLines(int32_t lines)
{
    // Zero and negative counts are refused and the old value stays.
    if (lines < 1)
        return kErrorInvalidValue;
    if (lines_ != lines) {
        lines_ = lines;
        InvalidateLayout();
    }
    return kErrorNone;
}

int32_t MultiLineEdit::SetScrollBars(int32_t scrollBars)
{
    if (scrollBars_ != scrollBars) {
        scrollBars_ = scrollBars;
        ApplyScrollBars();
    }
    return kErrorNone;
}

// Just stores the value: GetControlStyle reads it when a control is created, so an existing
// control keeps its wrapping.
int32_t MultiLineEdit::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    return kErrorNone;
}

int32_t MultiLineEdit::SetAllowLineBreaks(bool allow)
{
    if (allowLineBreaks_ != allow) {
        allowLineBreaks_ = allow;
        ApplyWantReturn();
    }
    return kErrorNone;
}

int32_t MultiLineEdit::SetAllowTabs(bool allow)
{
    allowTabs_ = allow;
    return kErrorNone;
}

// Each bar is set or cleared by its own bit, so a value of 2 removes the horizontal bar and shows
// the vertical one, and 0 removes both.
void MultiLineEdit::ApplyScrollBars()
{
    const HWND control = GetControlWindow();
    if (!control)
        return;
    SetWindowStyleBits(control, WS_HSCROLL, (scrollBars_ & kScrollBarHorizontal) != 0);
    SetWindowStyleBits(control, WS_VSCROLL, (scrollBars_ & kScrollBarVertical) != 0);
}

void MultiLineEdit::ApplyWantReturn()
{
    SetWindowStyleBits(GetControlWindow(), ES_WANTRETURN, allowLineBreaks_);
}

void MultiLineEdit::Measure(Size available)
{
    MeasureLines(available, lines_);
}

bool MultiLineEdit::WantsTabKey() const
{
    return allowTabs_;
}

// Holds with line breaks switched off too; FilterMessage then swallows the key with a beep.
bool MultiLineEdit::WantsEnterKey() const
{
    return true;
}

void MultiLineEdit::OnGotFocus() {}

LRESULT MultiLineEdit::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    if (message == WM_KEYDOWN && wParam == VK_RETURN && !allowLineBreaks_) {
        handled = true;
        Beep();
        return 0;
    }
    // The character message is posted separately from the key press, so swallowing WM_KEYDOWN does
    // not stop it. It is dropped silently because the beep has already sounded.
    if (message == WM_CHAR && wParam == L'\r' && !allowLineBreaks_) {
        handled = true;
        return 0;
    }
    // DLGC_HASSETSEL makes the dialog code select the whole text when focus arrives, which would
    // undo the empty OnGotFocus. The flag is set after the base call, since the base receives it
    // by reference and may write it.
    if (message == WM_GETDLGCODE) {
        const LRESULT code = Edit::FilterMessage(message, wParam, lParam, handled);
        handled = true;
        return code & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    }
    return Edit::FilterMessage(message, wParam, lParam, handled);
}

void MultiLineEdit::OnControlCreated()
{
    Edit::OnControlCreated();
    ApplyScrollBars();
    ApplyWantReturn();
}

// A multi-line edit wraps its lines unless it has ES_AUTOHSCROLL, so that style is added to turn
// wrapping off.
uint32_t MultiLineEdit::GetControlStyle() const
{
    const uint32_t style = ES_MULTILINE | ES_AUTOVSCROLL;
    return wordWrap_ ? style : style | ES_AUTOHSCROLL;
}

void MultiLineEdit::FilterPastedText(WideString& text)
{
    if (!allowLineBreaks_) {
        // The pair has to go before the single characters: "a\r\nb" becomes "a b", whereas
        // replacing each character alone would leave two spaces.
        text.Replace(L"\r\n", L" ");
        text.ReplaceChar(L'\r', L' ');
        text.ReplaceChar(L'\n', L' ');
    }
    if (!allowTabs_)
        text.ReplaceChar(L'\t', L' ');
    Edit::FilterPastedText(text);
}

}  // namespace tesk
