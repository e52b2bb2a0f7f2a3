/*
 * Holds an owned list of cells and passes painting, hit testing and host window changes on to
 * them. Inserting and removing keep three things in step: the cell's parent, its host window and
 * its slot in the array. Child indexes count every cell, while shown indexes skip the collapsed
 * ones.
 */
#include "tesk/controls/panels/CellGroup.h"

#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

CellGroup::~CellGroup()
{
    for (int32_t i = 0; i < cells_.GetCount(); ++i)
        delete static_cast<Element*>(cells_.At(i));
    cells_.FreeStorage();
}

TESK_DEFINE_ELEMENT_TYPE(CellGroup, Element);

void CellGroup::Measure(Size)
{
    SetDesiredSize(0, 0);
}

void CellGroup::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    for (int32_t i = 0; i < cells_.GetCount(); ++i)
        static_cast<Element*>(cells_.At(i))->Paint(dc, clip, highlighted);
}

Element* CellGroup::HitTest(Point point)
{
    Element* hit = Element::HitTest(point);
    // Any answer other than the group itself is final, null included; the cells are searched only
    // when the point landed on the group.
    if (hit != this)
        return hit;
    for (int32_t i = 0; i < cells_.GetCount(); ++i) {
        if (Element* cellHit = static_cast<Element*>(cells_.At(i))->HitTest(point))
            return cellHit;
    }
    return hit;
}

void CellGroup::GetContentRect(Rect& out)
{
    out = GetBounds();
}

int32_t CellGroup::AddChild(Element* child)
{
    return InsertChild(child, cells_.GetCount());
}

int32_t CellGroup::SetParent(Element* parent)
{
    return parent ? kErrorUnknown : Element::SetParent(nullptr);
}

void CellGroup::OnHostWindowChanged()
{
    for (int32_t i = 0; i < cells_.GetCount(); ++i)
        static_cast<Element*>(cells_.At(i))->SetHostWindow(GetHostWindow());
}

Element* CellGroup::GetChild(int32_t index) const
{
    return static_cast<Element*>(cells_.At(index));
}

int32_t CellGroup::GetChildCount() const
{
    return cells_.GetCount();
}

Element* CellGroup::RemoveChild(int32_t index)
{
    if (index < 0 || index >= cells_.GetCount())
        return nullptr;
    auto* cell = static_cast<Element*>(cells_.RemoveAt(index));
    // The cell has left the array, so the destructor no longer deletes it and the caller takes
    // over ownership.
    cell->SetHostWindow(nullptr);
    cell->SetParent(nullptr);
    InvalidateLayout();
    Invalidate(nullptr);
    return cell;
}

int32_t CellGroup::InsertChild(Element* child, int32_t index)
{
    if (!child)
        return kErrorNone;
    // The parent is set first because the cell may refuse it, and at that point there is nothing
    // to undo.
    if (const int32_t refused = child->SetParent(this))
        return refused;
    child->SetHostWindow(GetHostWindow());
    // On failure both links are undone, since a cell outside the array would otherwise still point
    // at this group.
    if (!cells_.Insert(child, index)) {
        child->SetHostWindow(nullptr);
        child->SetParent(nullptr);
        return kErrorOutOfMemory;
    }
    InvalidateLayout();
    return kErrorNone;
}

int32_t CellGroup::GetShownCellCount() const
{
    int32_t shown = 0;
    for (int32_t i = 0; i < cells_.GetCount(); ++i) {
        if (!static_cast<Element*>(cells_.At(i))->HasFlag(kFlagEffectivelyCollapsed))
            ++shown;
    }
    return shown;
}

Element* CellGroup::GetShownCell(int32_t index) const
{
    if (index < 0)
        return nullptr;
    for (int32_t i = 0; i < cells_.GetCount(); ++i) {
        auto* cell = static_cast<Element*>(cells_.At(i));
        if (cell->HasFlag(kFlagEffectivelyCollapsed))
            continue;
        // With cells A, B (collapsed) and C, index 1 drops to 0 at A, skips B and returns C.
        if (index-- == 0)
            return cell;
    }
    return nullptr;
}

}  // namespace tesk
