#pragma once

// The tree view of markup: a Windows tree-view control hosted through
// HwndControl. The element adds no items of its own: its holder fills the
// control through its window. The control's notifications become the
// OnTreeViewSelectionChanged event and three hooks for subclasses.

#include "tesk/controls/hosted/HwndControl.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <commctrl.h>

namespace tesk {

class TreeView : public HwndControl {
public:
    TreeView();

    // The element type "TreeView" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(TreeView);

    // Then the selected item, or the first, is scrolled into view.
    void Arrange(const Rect& rect) override;
    LRESULT OnControlNotify(NMHDR* header, bool& handled) override;
    void OnControlCreated() override;
    uint32_t GetControlStyle() const override;

    virtual void OnItemDeleted(HTREEITEM item, LPARAM data);
    // False stops the expansion or collapse.
    virtual bool OnItemExpanding(HTREEITEM item, LPARAM data, UINT state, UINT action);
    // The image of an item inserted with callback images.
    virtual int GetItemImage(HTREEITEM item, LPARAM data, bool selected);

private:
    void AnswerDisplayInfo(NMTVDISPINFOW& info);
};

}  // namespace tesk
