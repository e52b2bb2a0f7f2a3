#pragma once

// What the drop-down tests share: a drop-down with items of given texts and
// flags in a window, under a parent that records the selection changes and
// the keys that bubble past the drop-down, the list opened without the slide
// (unless a test asks for it), and points of the popup's rows.

#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/DropDownPopupItem.h"
#include "tesk/controls/lists/DropDownPopupWindow.h"
#include "tesk/controls/tests/ControlTestSupport.h"
#include "tesk/core/elements/Container.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tesk_test {

// The parent of the drop-down under test.
class SelectionWatcher : public tesk::Container {
public:
    bool OnDropDownSelectionChanged(tesk::Element* source) override
    {
        auto* dropDown = source->AsDropDown();
        selections.push_back(dropDown ? dropDown->GetSelectedIndex() : -100);
        return true;
    }
    bool OnKeyDown(UINT key, LPARAM, tesk::Element*) override
    {
        keysReached.push_back(key);
        return true;
    }
    std::vector<int32_t> selections;
    std::vector<UINT> keysReached;
};

struct ItemSpec {
    const wchar_t* text;
    char state = ' ';  // 'd' disabled, 'h' hidden, 'c' collapsed
};

class DropDownFixture : public ControlTest {
protected:
    static inline const tesk::Rect kPlacement {340, 180, 340 + 160, 180 + 26};

    void SetUp() override
    {
        ControlTest::SetUp();
        platform_.isMenuAnimationOn = [] { return false; };
        tesk::SetDropDownPopupPlatformForTesting(&platform_);
    }
    void TearDown() override
    {
        ControlTest::TearDown();
        tesk::SetDropDownPopupPlatformForTesting(nullptr);
    }

    static tesk::DropDownItem* MakeItem(const ItemSpec& wanted)
    {
        auto* item = new tesk::DropDownItem;
        item->SetText(wanted.text);
        if (wanted.state == 'd')
            item->SetDisabled(true);
        else if (wanted.state == 'h')
            item->SetVisible(false);
        else if (wanted.state == 'c')
            item->SetCollapsed(true);
        return item;
    }

    // The drop-down over the whole client area of a window at the placement.
    tesk::DropDown* MakeDropDown(const std::vector<ItemSpec>& items, tesk::Rect placement = kPlacement)
    {
        watcher_ = new SelectionWatcher;
        auto* dropDown = new tesk::DropDown;
        for (const ItemSpec& wanted : items)
            EXPECT_EQ(0, dropDown->AddChild(MakeItem(wanted)));
        dropDown->SetFillHorizontal(true);
        dropDown->SetFillVertical(true);
        EXPECT_EQ(0, watcher_->AddChild(dropDown));
        MakeWindow(watcher_, placement);
        return dropDown;
    }

    tesk::Point Center(tesk::Element& element) const
    {
        const tesk::Rect& bounds = element.GetBounds();
        return tesk::Point((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    }

    static tesk::Element* List(tesk::DropDown& dropDown)
    {
        return dropDown.GetPopup() ? dropDown.GetPopup()->GetChild(0) : nullptr;
    }
    // The popup's row of the item, or null.
    static tesk::DropDownPopupItem* RowOf(tesk::DropDown& dropDown, int32_t itemIndex)
    {
        tesk::Element* list = List(dropDown);
        for (int32_t i = 0; list && i < list->GetChildCount(); ++i) {
            auto* row = static_cast<tesk::DropDownPopupItem*>(
                list->GetChild(i)->QueryType(tesk::DropDownPopupItem::GetClassTypeId()));
            if (row && row->GetItemIndex() == itemIndex)
                return row;
        }
        return nullptr;
    }
    static RECT PopupRect(tesk::DropDown& dropDown)
    {
        RECT rect = {};
        if (dropDown.GetPopup())
            GetWindowRect(dropDown.GetPopup()->GetWindow(), &rect);
        return rect;
    }
    // The centre of the item's row in the client coordinates of the test window.
    tesk::Point RowCenter(tesk::DropDown& dropDown, int32_t itemIndex) const
    {
        tesk::DropDownPopupItem* row = RowOf(dropDown, itemIndex);
        EXPECT_NE(nullptr, row) << itemIndex;
        if (!row)
            return tesk::Point(-1000, -1000);
        const RECT popup = PopupRect(dropDown);
        const tesk::Rect& bounds = row->GetBounds();
        const tesk::Point origin = ClientOrigin();
        return tesk::Point(popup.left + (bounds.left + bounds.right) / 2 - origin.x,
            popup.top + (bounds.top + bounds.bottom) / 2 - origin.y);
    }
    void Click(tesk::Point client)
    {
        Mouse(WM_LBUTTONDOWN, client, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, client);
    }
    void SysKey(UINT key)
    {
        SendMessageW(Hwnd(), WM_SYSKEYDOWN, key, 0x20000001);
        SendMessageW(Hwnd(), WM_SYSKEYUP, key, static_cast<LPARAM>(0xE0000001u));
    }
    void Char(wchar_t character) { SendMessageW(Hwnd(), WM_CHAR, character, 1); }

    tesk::DropDownPopupPlatform platform_;
    SelectionWatcher* watcher_ = nullptr;  // owned by the window
};

}  // namespace tesk_test
