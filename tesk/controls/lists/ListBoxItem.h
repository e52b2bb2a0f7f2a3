#pragma once

// One row of a ListBox: an optional icon and a text, or one child element of
// any kind in their place. It lives only inside a ListBox, which places it,
// paints its highlight and decides whether it is the selected one.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>

namespace tesk {

class ListBox;

class ListBoxItem : public Element {
public:
    static constexpr int32_t kDefaultIconTextPadding = 4;
    static constexpr int32_t kDefaultPadding = 2;

    ListBoxItem();
    ~ListBoxItem() override;

    // The element type "ListBoxItem" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(ListBoxItem);
    TESK_DECLARE_ELEMENT_PROPERTIES(ListBoxItem);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    // One child at most; it takes the place of the icon and the text.
    int32_t AddChild(Element* child) override;
    // Blank character data is ignored; any other sets the text.
    int32_t AddText(const wchar_t* text) override;
    // Only a ListBox, or null to detach.
    int32_t SetParent(Element* parent) override;
    // The content child follows the item into its window.
    void OnHostWindowChanged() override;
    void GetAccessibleName(WideString& out) override;
    int32_t GetAccessibleRole() override;
    uint32_t GetAccessibleState() override;
    // A selected item that is hidden, disabled or collapsed is no longer selected.
    bool OnVisibleChanging(bool visible) override;
    bool OnDisabledChanging(bool disabled) override;
    bool OnCollapsedChanging(bool collapsed) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    // The parent as a list box, or null.
    ListBox* GetListBox() const;
    // True when it is its list box's selected item.
    bool IsSelected() const;

    const wchar_t* GetText() const { return text_.CStr(); }
    int32_t SetText(const wchar_t* text);
    const wchar_t* GetIconImageId() const { return iconImageId_.CStr(); }
    int32_t SetIconImageId(const wchar_t* id);
    Dimension GetIconTextPadding() const { return iconTextPadding_; }
    int32_t SetIconTextPadding(Dimension padding);
    Element* GetContentChild() const { return child_; }

private:
    WideString text_;
    WideString iconImageId_;
    ImageSource icon_;
    Dimension iconTextPadding_ {kDefaultIconTextPadding};
    Element* child_ = nullptr;  // owned
};

}  // namespace tesk
