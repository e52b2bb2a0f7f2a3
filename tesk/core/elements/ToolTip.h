#pragma once

// The content of an element's tooltip: a panel with the info colours that
// holds one child (usually a Text) and is shown by a ToolTipWindow. It looks
// expressions up in its own properties and then at its owner, the element it
// belongs to, so it sees the owner's properties and its ancestors'.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/SingleChildPanel.h"

#include <cstdint>

namespace tesk {

class ToolTip : public SingleChildPanel {
public:
    ToolTip();

    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(ToolTip);
    TESK_DECLARE_ELEMENT_PROPERTIES(ToolTip);

    void LookupProperty(ExpressionNodeRef& out, const wchar_t* name) override;
    // Accepts only null or a ToolTipWindow.
    int32_t SetParent(Element* parent) override;
    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;

    Element* GetOwner() const { return owner_; }
    // Re-resolves the bindings, which now look up at the new owner.
    void SetOwner(Element* owner);

    // -1: the system's default delay.
    int32_t GetMillisecondsBeforeShow() const { return millisecondsBeforeShow_; }
    int32_t GetMillisecondsBeforeHide() const { return millisecondsBeforeHide_; }
    // kErrorInvalidValue below -1.
    int32_t SetMillisecondsBeforeShow(int32_t milliseconds);
    int32_t SetMillisecondsBeforeHide(int32_t milliseconds);

    // The ToolTipText it was made from, kept here only while no Text element
    // type is registered to hold it.
    const wchar_t* GetText() const { return text_.CStr(); }
    void SetText(const wchar_t* text) { text_.Assign(text); }

private:
    WideString text_;
    Element* owner_ = nullptr;  // not owned
    int32_t millisecondsBeforeShow_ = -1;
    int32_t millisecondsBeforeHide_ = -1;
};

}  // namespace tesk
