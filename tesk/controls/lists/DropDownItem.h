#pragma once

// One entry of a DropDown: a text with an optional icon before it, or one
// child element of any kind in their place. An item lives only under a
// DropDown; the drop-down paints it in its box when selected and each popup
// row paints it again.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/runtime/Dimension.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class DropDown;

class DropDownItem : public Element {
public:
    DropDownItem() = default;
    // Deletes the child.
    ~DropDownItem() override;

    // The element type "DropDownItem" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(DropDownItem);
    TESK_DECLARE_ELEMENT_PROPERTIES(DropDownItem);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    int32_t AddChild(Element* child) override;
    // Character data sets the text; blank text is ignored.
    int32_t AddText(const wchar_t* text) override;
    // Only a DropDown (or null) is taken as the parent.
    int32_t SetParent(Element* parent) override;
    void OnHostWindowChanged() override;
    bool IsAccessible() const override;
    void GetAccessibleName(WideString& out) override;
    int32_t GetAccessibleRole() override;
    uint32_t GetAccessibleState() override;
    // Hiding, collapsing or disabling the selected item clears the selection.
    bool OnVisibleChanging(bool visible) override;
    bool OnDisabledChanging(bool disabled) override;
    bool OnCollapsedChanging(bool collapsed) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    const wchar_t* GetText() const { return text_.CStr(); }
    int32_t SetText(const wchar_t* text);
    const wchar_t* GetIconImageId() const { return iconImage_.GetImageId().CStr(); }
    int32_t SetIconImageId(const wchar_t* id);
    Dimension GetIconTextPadding() const { return iconTextPadding_; }
    int32_t SetIconTextPadding(Dimension value);

    // The drop-down holding the item, or null.
    DropDown* GetOwner() const;
    bool IsSelectedItem() const;

private:
    // After a change that alters how the item looks: the open list no longer
    // matches when this item is the one shown in the box.
    void CloseOwnerPopupIfSelected();
    void ClearSelectionIfSelected();

    WideString text_;
    ImageSource iconImage_;
    Dimension iconTextPadding_ {4};
    Element* child_ = nullptr;  // owned
};

}  // namespace tesk
