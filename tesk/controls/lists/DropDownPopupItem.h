#pragma once

// One row of a drop-down's popup list: it has the size of the drop-down's item
// at its index and paints that item into itself, highlighted when it is the
// row under the pointer (or, with none, the selected one).

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class DropDown;

class DropDownPopupItem : public Element {
public:
    DropDownPopupItem(DropDown* owner, int32_t itemIndex);

    TESK_DECLARE_ELEMENT_TYPE(DropDownPopupItem);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;

    int32_t GetItemIndex() const { return itemIndex_; }
    bool IsHighlightedRow() const;

private:
    DropDown* owner_;
    int32_t itemIndex_;
};

}  // namespace tesk
