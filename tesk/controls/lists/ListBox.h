#pragma once

// A framework-drawn single-selection list: a bordered box with one column of
// ListBoxItem rows of equal height and a vertical scroll bar on the trailing
// side when the rows do not fit. It selects by keyboard (arrows, Home, End,
// first letters) and mouse, scrolls by bar, wheel and selection, and tells its
// ancestors when the selection changes or the selected item is activated
// (Enter or a double click).
//
// The items keep unscrolled coordinates; the list box applies the scroll
// position when it paints, hit-tests and maps their points.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/controls/ranges/IScrollBarHost.h"
#include "tesk/controls/ranges/ScrollBarLogic.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/ColorValue.h"

#include <cstdint>

namespace tesk {

class ListBoxItem;

class ListBox : public Element, public IScrollBarHost {
public:
    static constexpr int32_t kUnlimitedItems = 0x7FFFFFFF;
    static constexpr int32_t kNoSelection = -1;

    ListBox();
    // Deletes the items.
    ~ListBox() override;

    // The element type "ListBox" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(ListBox);
    TESK_DECLARE_ELEMENT_PROPERTIES(ListBox);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // Limited to the box: a scrolled-off item asks for nothing outside it.
    void Invalidate(const Rect* rect) override;
    Element* HitTest(Point point) override;
    void MapPointFromChild(Point* point) override;
    // The rows' area: inside the border and beside a shown scroll bar.
    void GetContentRect(Rect& out) override;
    // Only ListBoxItem children, appended.
    int32_t AddChild(Element* child) override;
    void OnHostWindowChanged() override;
    // While an item is selected Enter activates it instead of pressing the default button.
    bool WantsEnterKey() const override;
    void GetAccessibleValue(WideString& out) override;
    int32_t GetAccessibleRole() override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnMouseLeave() override;
    void OnMouseMove(Point point, Element* target) override;
    bool OnMouseWheel(int32_t delta, Point* point, Element* target) override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    bool OnButtonDoubleClick(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;
    // Type-ahead by first letter; always handled.
    bool OnChar(wchar_t character, Element* target) override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    // A removed selected item takes the selection with it; a removed item
    // before the selected one moves the selected index down by one.
    Element* RemoveChild(int32_t index) override;

    // IScrollBarHost.
    Element* GetHostElement() override { return this; }
    void OnScrollPositionChanged(ScrollBarLogic& bar) override;

    // Selection. kNoSelection clears it; an index outside the items, or of an
    // item that is disabled or collapsed (its own flags), changes nothing.
    void SetSelectedIndex(int32_t index);
    int32_t GetSelectedIndex() const { return selectedIndex_; }
    ListBoxItem* GetSelectedItem() const;
    // The first selectable item; nothing when there is none.
    void SelectFirst();
    // The last selectable item; the selection is cleared when there is none.
    void SelectLast();
    // The nearest selectable item before / after the selected one, nothing at
    // the ends; without a selection the first selectable item.
    void SelectPrevious();
    void SelectNext();
    // The first selectable item after the selected one, wrapping round to it,
    // whose text starts with the text (any case).
    void SelectByPrefix(const wchar_t* text);
    // Neither disabled nor collapsed by its own flags.
    bool IsSelectable(int32_t index) const;

    // Items. Null outside 0..count-1.
    ListBoxItem* GetItem(int32_t index) const;
    int32_t GetItemCount() const { return items_.GetCount(); }
    int32_t IndexOfItem(const ListBoxItem* item) const { return items_.IndexOf(item); }
    // An index outside 0..count appends. False, with the item detached again,
    // when it refuses the list box or the array cannot grow.
    bool InsertItem(ListBoxItem* item, int32_t index);
    // The first item whose bounds, mapped to the screen, hold the point; -1 for none.
    int32_t ItemIndexAtPoint(Point screenPoint);
    // Scrolls just enough to show the item, its top first when it is taller
    // than the rows' area.
    void EnsureVisible(int32_t index);
    void InvalidateItem(int32_t index);

    // Properties.
    int32_t GetMinItemsVisible() const { return minItemsVisible_; }
    int32_t SetMinItemsVisible(int32_t count);
    int32_t GetMaxItemsVisible() const { return maxItemsVisible_; }
    int32_t SetMaxItemsVisible(int32_t count);
    ColorValue GetBorderColor() const { return borderColor_; }
    int32_t SetBorderColor(ColorValue color);
    ColorValue GetDisabledBorderColor() const { return disabledBorderColor_; }
    int32_t SetDisabledBorderColor(ColorValue color);
    ColorValue GetBackgroundColor() const { return backgroundColor_; }
    int32_t SetBackgroundColor(ColorValue color);
    ColorValue GetHighlightedBackgroundColor() const { return highlightedBackgroundColor_; }
    int32_t SetHighlightedBackgroundColor(ColorValue color);
    ColorValue GetDisabledHighlightedBackgroundColor() const { return disabledHighlightedBackgroundColor_; }
    int32_t SetDisabledHighlightedBackgroundColor(ColorValue color);
    const wchar_t* GetHighlightedBackgroundImageId() const { return highlightedBackgroundImageId_.CStr(); }
    int32_t SetHighlightedBackgroundImageId(const wchar_t* id);
    ColorValue GetItemSeparatorColor() const { return itemSeparatorColor_; }
    int32_t SetItemSeparatorColor(ColorValue color);

    // Values of the last Measure: the widest item and the row height (at least 1).
    int32_t GetItemWidth() const { return itemWidth_; }
    int32_t GetItemHeight() const { return itemHeight_; }
    ScrollBarLogic& GetScrollBar() { return scrollBar_; }

private:
    // The box: Element's content rectangle shrunk by the border.
    Rect GetInnerRect();
    // The fill behind the selected item, by the list box's enabled state.
    ColorValue GetSelectionColor() const;
    void PaintItems(HDC dc, const Rect* clip);

    int32_t minItemsVisible_ = 1;
    int32_t maxItemsVisible_ = kUnlimitedItems;
    ColorValue borderColor_;
    ColorValue disabledBorderColor_;
    ColorValue backgroundColor_;
    ColorValue highlightedBackgroundColor_;
    ColorValue disabledHighlightedBackgroundColor_;
    WideString highlightedBackgroundImageId_;
    ImageSource highlightedBackgroundImage_;
    ColorValue itemSeparatorColor_;
    int32_t itemWidth_ = 0;
    int32_t itemHeight_ = 0;
    PointerArray items_;  // ListBoxItem*, owned
    int32_t selectedIndex_ = kNoSelection;
    ScrollBarLogic scrollBar_;
};

}  // namespace tesk
