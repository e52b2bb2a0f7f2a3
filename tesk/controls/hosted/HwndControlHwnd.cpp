/*
 * Forwards what the child window machinery reports to the owning element and returns the element's
 * answer. A null owner gives neutral results: zero and not handled.
 */
#include "tesk/controls/hosted/HwndControlHwnd.h"

#include "tesk/controls/hosted/HwndControl.h"

namespace tesk {

HwndControlHwnd::HwndControlHwnd(const wchar_t* controlClassName, HwndControl* owner)
    : ChildHwnd(controlClassName), owner_(owner)
{}

Element* HwndControlHwnd::GetOwnerElement() const
{
    return owner_;
}

LRESULT HwndControlHwnd::OnCommand(WORD code, bool& handled)
{
    handled = false;
    return owner_ ? owner_->OnControlCommand(code, handled) : 0;
}

LRESULT HwndControlHwnd::OnNotify(NMHDR* header, bool& handled)
{
    handled = false;
    return owner_ ? owner_->OnControlNotify(header, handled) : 0;
}

LRESULT HwndControlHwnd::FilterControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    if (!owner_)
        return 0;
    // The element sees the message first; the base class gets it just when the element leaves
    // handled false.
    const LRESULT result = owner_->FilterMessage(message, wParam, lParam, handled);
    if (handled)
        return result;
    return ChildHwnd::FilterControlMessage(message, wParam, lParam, handled);
}

void HwndControlHwnd::SyncState()
{
    ChildHwnd::SyncState();
    if (!owner_)
        return;
    // Runs after the base has synchronised the control, so an OnControlCreated override finds the
    // extended style already applied.
    owner_->ApplyExtendedStyle();
    owner_->OnControlCreated();
}

uint32_t HwndControlHwnd::GetControlStyle() const
{
    return owner_ ? owner_->GetControlStyle() : 0;
}

}  // namespace tesk
