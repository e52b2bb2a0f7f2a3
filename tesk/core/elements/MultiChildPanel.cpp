/*
 * Keeps an ordered array of owned child elements and ties each to this panel as parent and to its
 * host window. Insertion attaches the child before storing it and undoes that on failure; removal
 * reverses both links and hands ownership back to the caller.
 */
#include "tesk/core/elements/MultiChildPanel.h"

#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

MultiChildPanel::~MultiChildPanel()
{
#if !defined(_WIN64)
    static_assert(sizeof(MultiChildPanel) == 180, "32-bit layout: Panel and the child array");
#endif
    for (int32_t i = 0; i < children_.GetCount(); ++i)
        delete static_cast<Element*>(children_.At(i));
    children_.FreeStorage();
}

TESK_DEFINE_ELEMENT_TYPE(MultiChildPanel, Panel);

int32_t MultiChildPanel::AddChild(Element* child)
{
    return InsertChild(child, -1);
}

int32_t MultiChildPanel::InsertChild(Element* child, int32_t index)
{
    if (!child)
        return kErrorNone;
    // The child may refuse the parent, so this comes before any change that would need undoing.
    if (const int32_t refused = child->SetParent(this))
        return refused;
    child->SetHostWindow(GetHostWindow());
    if (!children_.Insert(child, index)) {
        child->SetHostWindow(nullptr);
        child->SetParent(nullptr);
        return kErrorOutOfMemory;
    }
    InvalidateLayout();
    return kErrorNone;
}

Element* MultiChildPanel::GetChild(int32_t index) const
{
    return static_cast<Element*>(children_.At(index));
}

int32_t MultiChildPanel::GetChildCount() const
{
    return children_.GetCount();
}

Element* MultiChildPanel::RemoveChild(int32_t index)
{
    // A bad index yields null and leaves the layout alone.
    if (index < 0 || index >= children_.GetCount())
        return nullptr;
    auto* child = static_cast<Element*>(children_.RemoveAt(index));
    child->SetHostWindow(nullptr);
    child->SetParent(nullptr);
    InvalidateLayout();
    Invalidate(nullptr);
    return child;
}

}  // namespace tesk
