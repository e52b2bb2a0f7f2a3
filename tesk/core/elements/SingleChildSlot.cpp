/*
 * Keeps an owner's child slot, the child's parent and its host window in step, and invalidates the
 * owner's layout after each change.
 */
#include "tesk/core/elements/SingleChildSlot.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

int32_t AddSingleChild(Element& owner, Element*& slot, Element* child)
{
    if (!child)
        return kErrorNone;
    if (slot)
        return kErrorOnlyOneChild;
    // Asked first because the child may refuse; the slot is then still empty and the caller keeps
    // the child.
    if (const int32_t refused = child->SetParent(&owner))
        return refused;
    child->SetHostWindow(owner.GetHostWindow());
    slot = child;
    owner.InvalidateLayout();
    return kErrorNone;
}

Element* RemoveSingleChild(Element& owner, Element*& slot, int32_t index)
{
    if (index != 0 || !slot)
        return nullptr;
    Element* child = slot;
    slot = nullptr;
    child->SetHostWindow(nullptr);
    child->SetParent(nullptr);
    owner.InvalidateLayout();
    return child;
}

}  // namespace tesk
