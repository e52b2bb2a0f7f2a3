#pragma once

// The drop-down list of markup: a framework-drawn box that shows the selected
// item beside an arrow button and, when opened, a popup window listing the
// items. Only DropDownItem children are taken; the selection moves by the
// keyboard and the mouse (there is no property for it) and raises
// OnDropDownSelectionChanged on the drop-down and its ancestors. Drawn with
// images when given, else the "COMBOBOX" visual style, else classic edges.
// UI thread only.

#include "tesk/base/PointerArray.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class DropDownItem;
class DropDownPopupWindow;

class DropDown : public Element {
public:
    DropDown();
    // Closes the popup and deletes every item.
    ~DropDown() override;

    // The element type "DropDown" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(DropDown);
    TESK_DECLARE_ELEMENT_PROPERTIES(DropDown);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // Repaints the open popup as well.
    void Invalidate(const Rect* rect) override;
    // Over the item area the selected item (or what it holds) is the answer.
    Element* HitTest(Point point) override;
    // The item area: where the selected item is shown, left of the arrow.
    void GetContentRect(Rect& out) override;
    int32_t AddChild(Element* child) override;
    void OnHostWindowChanged() override;
    bool WantsEnterKey() const override;
    bool WantsEscapeKey() const override;
    bool IsAccessible() const override;
    void GetAccessibleValue(WideString& out) override;
    int32_t GetAccessibleRole() override;
    uint32_t GetAccessibleState() override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(Point point, Element* target) override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    bool OnButtonDoubleClick(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;
    bool OnChar(wchar_t character, Element* target) override;
    bool OnSysKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    // Items.
    int32_t GetItemCount() const { return items_.GetCount(); }
    // Null outside the range.
    DropDownItem* GetItem(int32_t index) const;
    // Null when nothing is selected.
    DropDownItem* GetSelectedItem() const;
    // Closes the popup and appends the item; false when the item cannot be
    // attached or stored (it is then left detached).
    bool InsertItem(DropDownItem* item);
    // Null outside the range. The item comes back detached and belongs to
    // the caller; a selection after it moves down with its item.
    DropDownItem* RemoveItem(int32_t index);
    // Visible, not collapsed and not disabled (the item's own flags).
    static bool IsItemSelectable(const Element* item);
    // Visible and not collapsed: it has a row in the popup and is measured.
    static bool IsItemShown(const Element* item);

    // Selection. -1 clears; an index of an item that cannot be selected, and
    // any other value, changes nothing. Every call drops the highlight.
    void SelectIndex(int32_t index);
    void SelectFirst();
    void SelectLast();
    // From the highlighted item, else the selected one; without either, the
    // first selectable item. No wrap-around.
    void SelectPrevious();
    void SelectNext();
    // The next selectable item after the selected one whose text starts with
    // the text (any case), wrapping round to the start.
    void SelectByPrefix(const wchar_t* text);
    // A selectable item's index or -1; other values are ignored.
    void SetHighlightedIndex(int32_t index);
    int32_t GetSelectedIndex() const { return selectedIndex_; }
    int32_t GetHighlightedIndex() const { return highlightedIndex_; }

    // Popup.
    void OpenPopup();
    void ClosePopup();
    DropDownPopupWindow* GetPopup() const { return popup_; }
    bool IsPopupOpen() const { return popup_ != nullptr; }
    // The open popup overlaps the drop-down (set when the popup is placed).
    bool DoesPopupCover() const { return popupCovers_; }
    void SetPopupCovers(bool covers) { popupCovers_ = covers; }

    // Geometry. The box is the content rectangle of Element (bounds less
    // padding): what the drop-down draws over, hit-tests and drops from.
    void GetBoxRect(Rect& out);
    void GetScreenBoxRect(Rect& out);
    SIZE GetArrowSize();
    void GetInnerPaddingPixels(Rect& out) const;
    int32_t GetMeasuredItemWidth() const { return itemWidth_; }
    int32_t GetMeasuredItemHeight() const { return itemHeight_; }
    bool IsHot() const { return hot_; }
    bool IsPressed() const { return pressed_; }

    // Property values.
    ColorValue GetBorderColor() const { return borderColor_; }
    // Transparent is refused with kErrorInvalidValue.
    int32_t SetBorderColor(ColorValue color);
    ColorValue GetBackgroundColor() const { return backgroundColor_; }
    int32_t SetBackgroundColor(ColorValue color);
    ColorValue GetHighlightedBackgroundColor() const { return highlightedBackgroundColor_; }
    int32_t SetHighlightedBackgroundColor(ColorValue color);
    const wchar_t* GetHighlightedBackgroundImageId() const;
    int32_t SetHighlightedBackgroundImageId(const wchar_t* id);
    const wchar_t* GetDropDownImageId() const;
    int32_t SetDropDownImageId(const wchar_t* id);
    const wchar_t* GetDropDownArrowImageId() const;
    int32_t SetDropDownArrowImageId(const wchar_t* id);
    Dimension GetInnerPaddingLeft() const { return innerPaddingLeft_; }
    Dimension GetInnerPaddingTop() const { return innerPaddingTop_; }
    Dimension GetInnerPaddingRight() const { return innerPaddingRight_; }
    Dimension GetInnerPaddingBottom() const { return innerPaddingBottom_; }
    int32_t SetInnerPaddingLeft(Dimension value);
    int32_t SetInnerPaddingTop(Dimension value);
    int32_t SetInnerPaddingRight(Dimension value);
    int32_t SetInnerPaddingBottom(Dimension value);
    // The highlighted row's background image, resolved from the drop-down.
    BitmapRef ResolveHighlightedBackgroundImage();

private:
    int32_t SetLayoutImage(ImageSource& member, const wchar_t* id);
    // Selects the highlighted item (or keeps the selected one) and closes.
    void CommitPopupSelection();
    void AnnounceSelectionChange();
    void RepaintPopup();
    void UpdateHostWindow();

    int32_t itemWidth_ = 0;
    int32_t itemHeight_ = 0;
    ColorValue borderColor_;
    ColorValue backgroundColor_;
    ColorValue highlightedBackgroundColor_;
    ImageSource highlightedBackgroundImage_;
    ImageSource dropDownImage_;
    ImageSource dropDownArrowImage_;
    Dimension innerPaddingLeft_ {4};
    Dimension innerPaddingTop_ {4};
    Dimension innerPaddingRight_ {4};
    Dimension innerPaddingBottom_ {4};
    PointerArray items_;  // DropDownItem*, owned
    int32_t selectedIndex_ = -1;
    int32_t highlightedIndex_ = -1;
    bool hot_ = false;
    bool pressed_ = false;
    bool popupCovers_ = false;
    DropDownPopupWindow* popup_ = nullptr;  // owned while open
};

}  // namespace tesk
