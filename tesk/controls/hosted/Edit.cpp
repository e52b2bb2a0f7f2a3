/*
 * Drives a native EDIT window from markup properties and carries its text changes back into the
 * element tree. Setters store a value and send it on only if the window exists; OnControlCreated
 * sends the stored state to a new window, so properties may be set before or after creation.
 * Messages bound for the control pass FilterMessage, which tests typed characters and replaces the
 * control's own paste with a filtered one, both reading the same four filter fields. Notifications
 * return through OnControlCommand and bubble up from this element.
 */
#include "tesk/controls/hosted/Edit.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"

#include <cwctype>

namespace tesk {

namespace {

constexpr ColorValue kSysWindow {-6};
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignCenter = 1;
constexpr int32_t kAlignRight = 2;
// Sized far beyond any layout until the first layout pass places it.
constexpr int32_t kProvisionalSize = 10000;
constexpr UINT kResizeOnlyFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;

using HorizontalAlignmentAdapter = EnumAdapter<kHorizontalAlignmentNames>;

const PropertyEntry kEditProperties[] = {
    MakeProperty<BoolAdapter, &Edit::SetReadOnly, &Edit::GetReadOnly>(L"ReadOnly"),
    MakeProperty<NonNegativeIntAdapter, &Edit::SetMaxCharacters, &Edit::GetMaxCharacters>(L"MaxCharacters"),
    MakeProperty<HorizontalAlignmentAdapter, &Edit::SetHorizontalAlignment, &Edit::GetHorizontalAlignment>(
        L"HorizontalAlignment"),
    MakeProperty<BoolAdapter, &Edit::SetAllowHighAnsiCharacters, &Edit::GetAllowHighAnsiCharacters>(
        L"AllowHighAnsiCharacters"),
    MakeProperty<BoolAdapter, &Edit::SetAllowUnicodeCharacters, &Edit::GetAllowUnicodeCharacters>(
        L"AllowUnicodeCharacters"),
    MakeProperty<TextAdapter, &Edit::SetAllowedCharacters, &Edit::GetAllowedCharacters>(L"AllowedCharacters"),
    MakeProperty<TextAdapter, &Edit::SetDisallowedCharacters, &Edit::GetDisallowedCharacters>(L"DisallowedCharacters"),
};
constexpr PropertyTable kEditPropertyTable = MakePropertyTable(kEditProperties);

void SystemBeep()
{
    MessageBeep(0xFFFFFFFF);
}

// Shared by all Edit objects. SetBeepFunction never stores null here, so Beep calls it without a
// test.
Edit::BeepFunction g_beep = &SystemBeep;

bool Contains(const WideString& characters, wchar_t character)
{
    for (int32_t i = 0; i < characters.GetLength(); ++i) {
        if (characters.CharAt(i) == character)
            return true;
    }
    return false;
}

}  // namespace

Edit* Element::AsEdit()
{
    return static_cast<Edit*>(QueryType(Edit::GetClassTypeId()));
}

Edit::Edit() : Edit(L"Edit") {}

Edit::Edit(const wchar_t* controlClassName) : HwndControl(controlClassName)
{
    SetBorderColor(kActiveBorderColor);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Edit, HwndControl);
TESK_DEFINE_ELEMENT_PROPERTIES(Edit, HwndControl, kEditPropertyTable);

void Edit::SetBeepFunction(BeepFunction beep)
{
    g_beep = beep ? beep : &SystemBeep;
}

void Edit::Beep()
{
    g_beep();
}

int32_t Edit::SetReadOnly(bool readOnly)
{
    // Stored and sent even when unchanged: the control may have been told otherwise.
    readOnly_ = readOnly;
    if (const HWND control = GetControlWindow())
        SendMessageW(control, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    return kErrorNone;
}

int32_t Edit::SetMaxCharacters(int32_t count)
{
    if (count < 0)
        return kErrorInvalidValue;
    // Zero, the initial value, does not forbid text: an EDIT control takes EM_LIMITTEXT with 0 as
    // its own largest limit.
    maxCharacters_ = count;
    if (const HWND control = GetControlWindow())
        SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    return kErrorNone;
}

int32_t Edit::SetHorizontalAlignment(int32_t alignment)
{
    // Refused before anything is stored, so the previous alignment stays in force.
    if (alignment == kAlignCenter)
        return kErrorInvalidValue;
    if (horizontalAlignment_ != alignment) {
        horizontalAlignment_ = alignment;
        ApplyExtendedStyle();
    }
    return kErrorNone;
}

void Edit::ClearControlText()
{
    if (const HWND control = GetControlWindow())
        SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

int32_t Edit::SetFilterFlag(bool& member, bool value)
{
    // Text already in the control was entered under the old rule and is not checked again, so a
    // real change empties it. Setting the same value again leaves the user's text alone.
    if (member != value) {
        member = value;
        ClearControlText();
    }
    return kErrorNone;
}

int32_t Edit::SetFilterText(WideString& member, const wchar_t* value)
{
    if (StrEquals(member.CStr(), value))
        return kErrorNone;
    // A failed copy returns before the clearing, so the text in the control survives.
    if (!member.Assign(value))
        return kErrorOutOfMemory;
    ClearControlText();
    return kErrorNone;
}

int32_t Edit::SetAllowHighAnsiCharacters(bool allow)
{
    return SetFilterFlag(allowHighAnsi_, allow);
}

int32_t Edit::SetAllowUnicodeCharacters(bool allow)
{
    return SetFilterFlag(allowUnicode_, allow);
}

int32_t Edit::SetAllowedCharacters(const wchar_t* characters)
{
    return SetFilterText(allowedCharacters_, characters);
}

int32_t Edit::SetDisallowedCharacters(const wchar_t* characters)
{
    return SetFilterText(disallowedCharacters_, characters);
}

void Edit::Measure(Size available)
{
    MeasureLines(available, 1);
}

void Edit::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!GetControlWindow()) {
        HwndControl::Paint(dc, clip, highlighted);
        return;
    }
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    FillSolidRect(dc, content, kSysWindow);
    if (HasBorder())
        DrawRectOutline(dc, content, HasFlag(kFlagEffectivelyDisabled) ? kInactiveBorderColor : GetBorderColor());
}

void Edit::RepositionChildHwnds()
{
    if (!GetControlWindow())
        return;
    Rect content;
    GetContentRect(content);
    // The top gives up one pixel, then a border takes one from each side: content (10, 20)-(110,
    // 40) becomes (11, 22)-(109, 39). Content only 2 high, from 0 to 2, ends inverted with top 2
    // and bottom 1, hence the Normalize before the bounds are set.
    content.top += 1;
    if (HasBorder())
        InflateRect(&content, -1, -1);
    content.Normalize();
    GetChildHwnd().SetBounds(content);
}

bool Edit::WantsCharacters() const
{
    return true;
}

void Edit::OnRightToLeftChanged(bool rightToLeft)
{
    HwndControl::OnRightToLeftChanged(rightToLeft);
    ApplyExtendedStyle();
}

void Edit::OnGotFocus()
{
    if (const HWND control = GetControlWindow())
        SendMessageW(control, EM_SETSEL, 0, -1);
}

LRESULT Edit::OnControlCommand(WORD code, bool& handled)
{
    handled = false;
    if (code == EN_CHANGE) {
        // The notification counts as handled whatever the elements on the way answer. EDIT sends
        // EN_UPDATE before it displays the changed text and EN_CHANGE after, so OnEditTextUpdated
        // comes first.
        handled = true;
        BubbleWhileTrue(this, [this](Element* element) { return element->OnEditTextChanged(this); });
    } else if (code == EN_UPDATE) {
        handled = true;
        BubbleWhileTrue(this, [this](Element* element) { return element->OnEditTextUpdated(this); });
    }
    return 0;
}

bool Edit::AcceptsTypedCharacter(wchar_t character) const
{
    // Control codes bypass the filters because editing keys arrive as WM_CHAR too: Backspace is 8
    // and Ctrl+C is 3, and an allowed list of digits would otherwise block them.
    if (std::iswcntrl(character))
        return true;
    // The two limits nest. With high ANSI off, both U+00E9 (233) and U+20AC (8364) are refused
    // whatever allowUnicode_ says; with only Unicode off, 233 passes and 8364 does not.
    if (!allowHighAnsi_ && character >= 128)
        return false;
    if (!allowUnicode_ && character >= 256)
        return false;
    if (!allowedCharacters_.IsEmpty() && !Contains(allowedCharacters_, character))
        return false;
    // Tested last, so a character in both lists is refused.
    if (!disallowedCharacters_.IsEmpty() && Contains(disallowedCharacters_, character))
        return false;
    return true;
}

LRESULT Edit::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    if (message == WM_CHAR) {
        // An accepted character returns with handled still false, which leaves the control to
        // insert it.
        if (AcceptsTypedCharacter(static_cast<wchar_t>(wParam)))
            return 0;
        handled = true;
        Beep();
        return 0;
    }
    if (message == WM_PASTE) {
        // Claimed even when Paste inserts nothing; otherwise the control would run its own paste
        // and put in unfiltered text.
        handled = true;
        return Paste();
    }
    return HwndControl::FilterMessage(message, wParam, lParam, handled);
}

LRESULT Edit::Paste()
{
    const HWND control = GetControlWindow();
    // A read-only edit takes no text, and an empty clipboard must not wipe
    // the selection.
    if (!control || readOnly_)
        return 0;
    WideString text;
    if (!text.AssignFromClipboard(control) || text.IsEmpty())
        return 0;
    FilterPastedText(text);
    // TRUE lets the user undo the paste. The filters must run before this, since EM_REPLACESEL
    // inserts text without WM_CHAR messages for FilterMessage to test.
    SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.CStr() ? text.CStr() : L""));
    return 0;
}

void Edit::FilterPastedText(WideString& text)
{
    if (text.IsEmpty())
        return;
    if (!allowHighAnsi_)
        text.KeepAscii();
    if (!allowUnicode_)
        text.KeepLatin1();
    // With allowed "0123456789" and disallowed "1", a pasted "a1b2" becomes "12" here and "2"
    // after the last loop. An empty allowed list means no restriction, not that nothing is
    // allowed.
    if (!allowedCharacters_.IsEmpty()) {
        WideString kept;
        for (int32_t i = 0; i < text.GetLength(); ++i) {
            const wchar_t character = text.CharAt(i);
            if (Contains(allowedCharacters_, character))
                kept.Append(&character, 1);
        }
        kept.MoveTo(text);
    }
    for (int32_t i = 0; i < disallowedCharacters_.GetLength(); ++i)
        text.RemoveChar(disallowedCharacters_.CharAt(i));
}

void Edit::OnControlCreated()
{
    const HWND control = GetControlWindow();
    if (!control)
        return;
    SetWindowPos(control, nullptr, 0, 0, kProvisionalSize, kProvisionalSize, kResizeOnlyFlags);
    SendMessageW(control, EM_SETREADONLY, readOnly_ ? TRUE : FALSE, 0);
    SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(maxCharacters_), 0);
    ApplyExtendedStyle();
}

uint32_t Edit::GetControlStyle() const
{
    // Without this style a single-line EDIT stops taking characters once the text fills its width.
    return ES_AUTOHSCROLL;
}

void Edit::ApplyExtendedStyle()
{
    const HWND control = GetControlWindow();
    if (!control)
        return;
    const bool rightToLeft = IsEffectivelyRightToLeft();
    // Left in a right-to-left element mirrors the window, so its text starts at the right edge; in
    // a left-to-right one it needs no bit. Right adds WS_EX_RIGHT in left-to-right and only the
    // reading order bit in right-to-left.
    if (horizontalAlignment_ == kAlignLeft) {
        if (rightToLeft)
            AddWindowExStyle(control, WS_EX_LAYOUTRTL);
    } else if (horizontalAlignment_ == kAlignRight) {
        AddWindowExStyle(control, rightToLeft ? WS_EX_RTLREADING : WS_EX_RIGHT);
    }
}

}  // namespace tesk
