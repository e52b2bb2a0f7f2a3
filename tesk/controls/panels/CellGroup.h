#pragma once

// The base of Column and Row: an element that owns the cells of one column or
// row of its grid. The grid measures and places the cells itself; the group
// only holds them, paints them and finds them under the mouse.

#include "tesk/base/PointerArray.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class CellGroup : public Element {
public:
    // Deletes every cell.
    ~CellGroup() override;

    TESK_DECLARE_ELEMENT_TYPE(CellGroup);

    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    // The bounds: a group has no padding of its own.
    void GetContentRect(Rect& out) override;
    int32_t AddChild(Element* child) override;
    // Only the subclasses accept a parent; a bare group refuses with 1.
    int32_t SetParent(Element* parent) override;
    void OnHostWindowChanged() override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    // An index out of range appends. 0 for null, the cell's refusal code, or
    // 2 when the array cannot grow (the cell is detached again).
    virtual int32_t InsertChild(Element* child, int32_t index);

    // The cells that take a place in the grid: collapsed ones take none.
    int32_t GetShownCellCount() const;
    // The index-th of those, null out of range.
    Element* GetShownCell(int32_t index) const;

protected:
    CellGroup() = default;

private:
    PointerArray cells_;  // Element*, owned
};

}  // namespace tesk
