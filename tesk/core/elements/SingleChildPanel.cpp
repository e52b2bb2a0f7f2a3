/*
 * Presents one owned pointer as a child list of length 0 or 1; the shared slot functions attach
 * and detach the child and change child_ by reference.
 */
#include "tesk/core/elements/SingleChildPanel.h"

#include "tesk/core/elements/SingleChildSlot.h"

namespace tesk {

SingleChildPanel::~SingleChildPanel()
{
#if !defined(_WIN64)
    static_assert(sizeof(SingleChildPanel) == 172, "32-bit layout: Panel and the child");
#endif
    delete child_;
    child_ = nullptr;
}

TESK_DEFINE_ELEMENT_TYPE(SingleChildPanel, Panel);

int32_t SingleChildPanel::AddChild(Element* child)
{
    return AddSingleChild(*this, child_, child);
}

Element* SingleChildPanel::GetChild(int32_t index) const
{
    return index == 0 ? child_ : nullptr;
}

int32_t SingleChildPanel::GetChildCount() const
{
    return child_ ? 1 : 0;
}

Element* SingleChildPanel::RemoveChild(int32_t index)
{
    // The slot is emptied, so the caller now has to delete the child.
    return RemoveSingleChild(*this, child_, index);
}

}  // namespace tesk
