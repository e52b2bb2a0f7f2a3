// WindowBase: keyboard navigation (F6, accelerators, Tab, Ctrl+Tab, Enter,
// Escape, access keys) and the wheel, handled before a queued message is
// dispatched, and the modifier and button sets of the input messages.
#include "tesk/base/OsVersion.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/windows/NavigationControls.h"
#include "tesk/core/windows/WindowBase.h"

namespace tesk {

namespace {

// Takes queued messages before dispatch, through PreTranslateWindowMessageCore, whose true result
// means that the message is finished and false that the caller still has to process it. A key goes
// to HandleNavigationKey, and what that declines is translated and dispatched right here, so it
// arrives at the window procedure as an ordinary key. Characters are tried as access keys unless
// the focus element wants them. The focus element steers most decisions: it can keep Tab, Enter,
// Escape and characters for itself.
constexpr int32_t kModifierCtrl = 1;
// Same bits as in ModifierKeysFromKeyState, so Ctrl+Shift is 3.
constexpr int32_t kModifierShift = 2;

// The visitor callback gets only a void pointer, so the result travels back through this struct.
struct DefaultButtonSearch {
    Element* found;
};

int VisitDefaultButton(Element* element, void* data)
{
    // Hidden or disabled default buttons are passed over, and the first usable one ends the visit.
    if (element->IsShownAndEnabled() && IsNavigationDefaultButton(element)) {
        static_cast<DefaultButtonSearch*>(data)->found = element;
        return kVisitStop;
    }
    return kVisitContinue;
}

struct AccessKeySearch {
    wchar_t key;
    Element* found;
};

int VisitAccessKey(Element* element, void* data)
{
    auto* search = static_cast<AccessKeySearch*>(data);
    // An exact comparison: HandleAccessKey has put the typed key in upper case, so an element's
    // access key has to be upper case to match.
    if (element->IsShownAndEnabled() && element->GetAccessKey() == search->key) {
        search->found = element;
        return kVisitStop;
    }
    return kVisitContinue;
}

bool IsUiStateFlagSet(HWND window, LRESULT flag)
{
    // False means "not hidden". Without a window, or on systems before Windows 2000, the two
    // callers therefore report the cues as shown.
    if (!window || !IsWindows2000OrLater())
        return false;
    return (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & flag) != 0;
}

void TranslateAndDispatch(const MSG* message)
{
    // TranslateMessage posts the character message that belongs to a key; without it no WM_CHAR
    // would follow.
    TranslateMessage(message);
    DispatchMessageW(message);
}

}  // namespace

int32_t GetMouseButtons()
{
    int32_t buttons = 0;
    // A negative key state means the button is down. The bits add up: left and middle held give 1
    // + 4 = 5.
    if (GetKeyState(VK_LBUTTON) < 0)
        buttons |= 1;
    if (GetKeyState(VK_RBUTTON) < 0)
        buttons |= 2;
    if (GetKeyState(VK_MBUTTON) < 0)
        buttons |= 4;
    return buttons;
}

// Converts to the same bits as GetMouseButtons. The MK_ values differ from them: MK_LBUTTON with
// MK_MBUTTON is 1 + 16 = 17 and becomes 5.
int32_t MouseButtonsFromKeyState(DWORD keyState)
{
    int32_t buttons = 0;
    if (keyState & MK_LBUTTON)
        buttons |= 1;
    if (keyState & MK_RBUTTON)
        buttons |= 2;
    if (keyState & MK_MBUTTON)
        buttons |= 4;
    return buttons;
}

int32_t ModifierKeysFromKeyState(DWORD keyState)
{
    int32_t modifiers = 0;
    // Not a plain copy of the bits: MK_SHIFT with MK_CONTROL is 4 + 8 = 12 and becomes 3.
    if (keyState & MK_CONTROL)
        modifiers |= 1;
    if (keyState & MK_SHIFT)
        modifiers |= 2;
    if (keyState & MK_ALT)
        modifiers |= 4;
    return modifiers;
}

bool AreAcceleratorsShown(HWND window)
{
    return !IsUiStateFlagSet(window, UISF_HIDEACCEL);
}

bool AreFocusRectsShown(HWND window)
{
    return !IsUiStateFlagSet(window, UISF_HIDEFOCUS);
}

bool WindowBase::HandleNavigationKey(MSG* message)
{
    // Tested before the accelerator table, so no table entry can take F6 away.
    if (message->message == WM_KEYDOWN && message->wParam == VK_F6) {
        InitKeyboardCues();
        Element* initial = FindInitialFocus();
        (initial ? initial : this)->SetFocus();
        return true;
    }
    const HWND window = GetWindow();
    // Accelerators see the key before the focus element does. A match arrives at OnCommand as
    // WM_COMMAND with code 1.
    if (acceleratorTable_ && window && TranslateAcceleratorW(window, acceleratorTable_, message))
        return true;
    Element* focus = GetFocusElement();
    if (focus && focus->PreTranslateMessage(message))
        return true;
    const int32_t modifiers = GetModifierKeys();
    switch (message->wParam) {
    case VK_TAB: {
        // False hands the key back to PreTranslateWindowMessageCore, which dispatches it, so the
        // focus element receives it as a normal key event.
        if (focus && focus->WantsTabKey())
            return false;
        InitKeyboardCues();
        const bool backwards = (modifiers & kModifierShift) != 0;
        // Ctrl+Tab falls back to an ordinary focus move when there is no tab container or no
        // adjacent tab could be selected.
        if (!((modifiers & kModifierCtrl) && SwitchTab(backwards)))
            MoveFocus(backwards);
        return true;
    }
    case VK_RETURN:
        if (focus && focus->WantsEnterKey())
            return false;
        PressDefaultButton();
        return true;
    case VK_ESCAPE:
        if (focus && focus->WantsEscapeKey())
            return false;
        // Zero means that no command is assigned to Escape; the key is then dispatched like any
        // other.
        if (escapeKeyAction_ == 0)
            return false;
        SendCommand(escapeKeyAction_);
        return true;
    default:
        return false;
    }
}

void WindowBase::MoveFocus(bool backwards)
{
    Element* focus = GetFocusElement();
    if (!focus)
        return;
    Element* candidate = backwards ? focus->FindPreviousTabStop() : focus->FindNextTabStop();
    // Without a candidate the focus stays where it is, unless its element has been hidden or
    // disabled; then the window takes it.
    if (candidate)
        candidate->SetFocus();
    else if (!focus->IsShownAndEnabled())
        SetFocus();
}

bool WindowBase::SwitchTab(bool backwards)
{
    Element* focus = GetFocusElement();
    if (!focus)
        return false;
    Element* container = focus->FindTabContainer();
    if (!container || !SelectAdjacentTab(container, backwards))
        return false;
    // The first focusable element of the new page: the first tab stop after
    // the container, only when it lies inside the container.
    Element* next = container->FindNextTabStop();
    // The page has changed by now, so the result is true even if the new page has nothing to
    // focus.
    if (next && container->IsSelfOrAncestorOf(next))
        next->SetFocus();
    return true;
}

void WindowBase::PressDefaultButton()
{
    Element* focus = GetFocusElement();
    // A focused navigation button is clicked itself and takes precedence over the default button.
    if (IsNavigationButton(focus)) {
        ClickNavigationButton(focus);
        return;
    }
    DefaultButtonSearch search {nullptr};
    VisitElementsAfter(this, VisitDefaultButton, &search);
    if (search.found)
        ClickNavigationButton(search.found);
}

bool WindowBase::HandleAccessKey(wchar_t character)
{
    // Makes the lookup independent of case: a typed "s" searches for "S".
    AccessKeySearch search {CharToUpperEveryLetter(character), nullptr};
    VisitElementsAfter(this, VisitAccessKey, &search);
    if (!search.found)
        return false;
    search.found->OnAccessKey();
    return true;
}

bool PreTranslateWindowMessageCore(HWND activeWindow, MSG* message)
{
    if (!message)
        return false;
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        WindowBase* window = GetWindowBaseOfHwnd(activeWindow);
        if (!window)
            return false;
        window->InitKeyboardCues();
        // True is returned either way, because an untaken key has already been dispatched here and
        // a second dispatch would deliver it twice.
        if (!window->HandleNavigationKey(message))
            TranslateAndDispatch(message);
        return true;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        WindowBase* window = GetWindowBaseOfHwnd(activeWindow);
        if (!window)
            return false;
        Element* focus = GetFocusElement();
        // Only WM_CHAR is reserved for a focus element that wants characters. WM_SYSCHAR, a letter
        // typed with Alt, is tried as an access key even then.
        if ((message->message == WM_CHAR && focus && focus->WantsCharacters()) ||
            !window->HandleAccessKey(static_cast<wchar_t>(message->wParam)))
            TranslateAndDispatch(message);
        return true;
    }
    case WM_MOUSEWHEEL: {
        WindowBase* window = GetWindowBaseOfHwnd(activeWindow);
        if (!window)
            return false;
        // The high word is unsigned, and the cast restores the direction: 0xFF88 becomes -120. The
        // wheel goes to the active window's tree and is not dispatched.
        window->RouteMouseWheel(static_cast<int16_t>(HIWORD(message->wParam)));
        return true;
    }
    default:
        return false;
    }
}

}  // namespace tesk
