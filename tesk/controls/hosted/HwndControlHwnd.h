#pragma once

// The ChildHwnd of an HwndControl element: it hands the control's
// notifications, its message filtering and its style to the element's own
// virtual operations.

#include "tesk/controls/hosted/ChildHwnd.h"

namespace tesk {

class HwndControl;

class HwndControlHwnd : public ChildHwnd {
public:
    HwndControlHwnd(const wchar_t* controlClassName, HwndControl* owner);

    Element* GetOwnerElement() const override;
    LRESULT OnCommand(WORD code, bool& handled) override;
    LRESULT OnNotify(NMHDR* header, bool& handled) override;
    LRESULT FilterControlMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Then the element's extended style and its OnControlCreated.
    void SyncState() override;
    uint32_t GetControlStyle() const override;

private:
    HwndControl* owner_;  // embeds this object
};

}  // namespace tesk
