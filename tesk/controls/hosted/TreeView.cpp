/*
 * Hosts the common-controls tree view and translates its notifications. OnControlNotify sorts them
 * by code: a selection change bubbles up the elements, while display requests, expansions and
 * deletions go to virtual hooks whose defaults here are neutral. Codes it does not know are left
 * with handled false.
 */
#include "tesk/controls/hosted/TreeView.h"

#include "tesk/core/elements/ElementBubbling.h"

namespace tesk {

TreeView::TreeView() : HwndControl(WC_TREEVIEWW)
{
    INITCOMMONCONTROLSEX init = {};
    init.dwSize = sizeof(init);
    init.dwICC = ICC_TREEVIEW_CLASSES;
    // Registers the tree-view window class, which must exist before a control window can be
    // created from it.
    InitCommonControlsEx(&init);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(TreeView, HwndControl);

void TreeView::Arrange(const Rect& rect)
{
    // The base places the control first, because what counts as visible depends on its new size.
    HwndControl::Arrange(rect);
    const HWND control = GetControlWindow();
    if (!control)
        return;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(control, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item)
        item = reinterpret_cast<HTREEITEM>(SendMessageW(control, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (item)
        SendMessageW(control, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

void TreeView::AnswerDisplayInfo(NMTVDISPINFOW& info)
{
    TVITEMW& item = info.item;
    // Answers only what the mask asks for. Zero children means an item inserted with a callback
    // child count shows no expand button.
    if (item.mask & TVIF_CHILDREN)
        item.cChildren = 0;
    if (item.mask & TVIF_IMAGE)
        item.iImage = GetItemImage(item.hItem, item.lParam, false);
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = GetItemImage(item.hItem, item.lParam, true);
    // The control reads its own buffer afterwards: an item without a text
    // gets an empty one there, never a pointer of ours or a null one.
    if ((item.mask & TVIF_TEXT) && item.pszText && item.cchTextMax > 0)
        item.pszText[0] = L'\0';
}

LRESULT TreeView::OnControlNotify(NMHDR* header, bool& handled)
{
    handled = false;
    if (!header)
        return 0;
    switch (header->code) {
    case TVN_SELCHANGEDW:
        handled = true;
        BubbleWhileTrue(this, [this](Element* element) { return element->OnTreeViewSelectionChanged(this); });
        return 0;
    case TVN_GETDISPINFOW:
        handled = true;
        AnswerDisplayInfo(*reinterpret_cast<NMTVDISPINFOW*>(header));
        return 0;
    case TVN_ITEMEXPANDINGW: {
        handled = true;
        const auto* view = reinterpret_cast<const NMTREEVIEWW*>(header);
        // The senses are opposite: the hook's true means go on, but the control takes a nonzero
        // result as a veto, so true becomes 0 and false becomes 1.
        return OnItemExpanding(view->itemNew.hItem, view->itemNew.lParam, view->itemNew.state, view->action) ? 0 : 1;
    }
    case TVN_DELETEITEMW: {
        handled = true;
        // A deletion describes its item in itemOld, whereas an expansion uses itemNew.
        const auto* view = reinterpret_cast<const NMTREEVIEWW*>(header);
        OnItemDeleted(view->itemOld.hItem, view->itemOld.lParam);
        return 0;
    }
    default:
        return 0;
    }
}

void TreeView::OnControlCreated()
{
    // Asks for the wide notifications; OnControlNotify matches only the W codes, so ANSI ones
    // would fall through to its default case.
    if (const HWND control = GetControlWindow())
        SendMessageW(control, CCM_SETUNICODEFORMAT, TRUE, 0);
}

uint32_t TreeView::GetControlStyle() const
{
    // TVS_SHOWSELALWAYS keeps the selection visible when the focus is elsewhere.
    uint32_t style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    if (IsEffectivelyRightToLeft())
        style |= TVS_RTLREADING;
    return style;
}

void TreeView::OnItemDeleted(HTREEITEM, LPARAM) {}

bool TreeView::OnItemExpanding(HTREEITEM, LPARAM, UINT, UINT)
{
    return true;
}

int TreeView::GetItemImage(HTREEITEM, LPARAM, bool)
{
    return 0;
}

}  // namespace tesk
