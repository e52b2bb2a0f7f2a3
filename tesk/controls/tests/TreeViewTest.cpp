/*
 * Tests the tree view element against the real system tree view control: messages go to its
 * window, and the notifications they cause come back through virtual hooks, which a recording
 * subclass logs or answers. The fixture puts that subclass into a recording panel, which journals
 * the events bubbling up from it. A test sets the hook answers first, then sends a message and
 * compares what was recorded.
 */
#include "tesk/controls/hosted/TreeView.h"

#include "tesk/controls/tests/HostedControlFixture.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::HostedControlTest;
using tesk_test::PumpMessages;
using tesk_test::RecordingPanel;

// Records the item data instead of the handles, so expectations can name items by the numbers
// passed to Insert, even after an item is gone.
class RecordingTreeView : public TreeView {
public:
    void OnItemDeleted(HTREEITEM, LPARAM data) override { deleted.push_back(data); }
    bool OnItemExpanding(HTREEITEM, LPARAM data, UINT, UINT action) override
    {
        expanding.push_back(data);
        lastAction = action;
        return allowExpanding;
    }
    // Own images are coded as ten times the data, plus one when selected: data 4 gives 40 and 41,
    // so a mix-up of the two states would show. Otherwise the base class answers.
    int GetItemImage(HTREEITEM, LPARAM data, bool selected) override
    {
        return useOwnImages ? static_cast<int>(data) * 10 + (selected ? 1 : 0)
                            : TreeView::GetItemImage(nullptr, data, selected);
    }

    bool allowExpanding = true;
    bool useOwnImages = false;
    UINT lastAction = 0;
    std::vector<LPARAM> deleted;
    std::vector<LPARAM> expanding;
};

class TreeViewTest : public HostedControlTest {
protected:
    RecordingTreeView* CreateTreeWindow()
    {
        panel_ = new RecordingPanel;
        auto* tree = new RecordingTreeView;
        EXPECT_EQ(kErrorNone, panel_->AddChild(tree));
        tree->SetMinWidth(Dimension(150));
        tree->SetMinHeight(Dimension(100));
        CreateWindowWith(panel_);
        return tree;
    }

    // With callbacks the control stores no text, child count or images and asks for them by
    // notification when they are needed; text is then ignored and may be null. The data is stored
    // either way.
    static HTREEITEM Insert(HWND control, HTREEITEM parent, const wchar_t* text, LPARAM data, bool callbacks = false)
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = callbacks ? LPSTR_TEXTCALLBACKW : const_cast<wchar_t*>(text);
        insert.item.lParam = data;
        if (callbacks) {
            // The control reads these fields only when their mask bits are set.
            insert.item.mask |= TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            insert.item.cChildren = I_CHILDRENCALLBACK;
            insert.item.iImage = I_IMAGECALLBACK;
            insert.item.iSelectedImage = I_IMAGECALLBACK;
        }
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(control, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }

    RecordingPanel* panel_ = nullptr;
};

TEST_F(TreeViewTest, IsRegisteredAndHasOnlyTheBorderColorOfItsOwnChain)
{
    ElementFactory create = GetElementFactory(L"TreeView");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"TreeView", element->GetTypeName());
    EXPECT_EQ(TreeView::GetClassTypeId(), element->GetTypeId());
    EXPECT_EQ(TreeView::GetClassTypeId(), GetElementTypeId(L"TreeView"));
    EXPECT_EQ(element.get(), element->QueryType(HwndControl::GetClassTypeId()));
    EXPECT_EQ(nullptr, element->AsEdit());

    PointerArray names;
    element->EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 0);
    // The element's own property comes first in the enumeration, ahead of any inherited ones.
    EXPECT_STREQ(L"BorderColor", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_EQ(kErrorNoSuchProperty, element->SetProperty(L"Items", L"a"));
    EXPECT_EQ(kErrorNone, element->SetProperty(L"BorderColor", L"#102030"));
    WideString value;
    ASSERT_TRUE(element->GetProperty(L"BorderColor", value));
    EXPECT_STREQ(L"#102030", value.CStr());
}

TEST_F(TreeViewTest, TheControlIsATreeViewWithItsStyles)
{
    RecordingTreeView* tree = CreateTreeWindow();
    const HWND control = tree->GetOwnHwnd();
    ASSERT_NE(nullptr, control);
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    EXPECT_STREQ(WC_TREEVIEWW, className);
    const DWORD style = GetWindowStyle(control);
    // TVS_RTLREADING is in the mask but not in the expected value, so the comparison also proves
    // that the bit is clear while the layout runs left to right.
    EXPECT_EQ(static_cast<DWORD>(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS),
        style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_RTLREADING));
    EXPECT_NE(0, SendMessageW(control, TVM_GETUNICODEFORMAT, 0, 0));

    // Made again while right to left: the reading order is part of the style.
    ASSERT_EQ(kErrorNone, tree->SetProperty(L"LayoutDirection", L"RightToLeft"));
    EXPECT_TRUE(GetWindowExStyle(control) & WS_EX_LAYOUTRTL) << "a change of direction changes the layout only";
    EXPECT_FALSE(GetWindowStyle(control) & TVS_RTLREADING);
    // Setting the same host window again makes a new native control, so the handle is fetched anew
    // below instead of reusing control.
    tree->SetHostWindow(window_->GetWindow());
    EXPECT_TRUE(GetWindowStyle(tree->GetOwnHwnd()) & TVS_RTLREADING);
}

TEST_F(TreeViewTest, ItemsAreFilledExpandedSelectedAndDeletedThroughTheHooks)
{
    RecordingTreeView* tree = CreateTreeWindow();
    const HWND control = tree->GetOwnHwnd();
    tree->Arrange(tree->GetBounds());  // nothing to scroll into view yet
    const HTREEITEM root = Insert(control, TVI_ROOT, L"Printers", 1);
    const HTREEITEM child = Insert(control, root, L"Office", 2);
    Insert(control, root, L"Hall", 3);
    ASSERT_NE(nullptr, root);
    ASSERT_NE(nullptr, child);
    // The count includes the two children, although their parent is still collapsed.
    EXPECT_EQ(3, SendMessageW(control, TVM_GETCOUNT, 0, 0));

    // Expanding asks the hook, which may refuse.
    tree->allowExpanding = false;
    SendMessageW(control, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    // The hook was asked about the root alone, data 1, and its refusal must leave the expanded
    // state clear.
    EXPECT_EQ(std::vector<LPARAM> {1}, tree->expanding);
    EXPECT_EQ(static_cast<UINT>(TVE_EXPAND), tree->lastAction);
    EXPECT_FALSE(
        SendMessageW(control, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(root), TVIS_EXPANDED) & TVIS_EXPANDED);
    tree->allowExpanding = true;
    SendMessageW(control, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    EXPECT_TRUE(SendMessageW(control, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(root), TVIS_EXPANDED) & TVIS_EXPANDED);

    // Selecting bubbles up with the tree as source until someone stops it.
    SendMessageW(control, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(std::vector<std::string> {"TreeViewSelectionChanged"}, panel_->journal);
    ASSERT_EQ(1u, panel_->sources.size());
    EXPECT_EQ(tree, panel_->sources[0]);
    // Arranging with an item selected must not disturb the selection, which is read back from the
    // control itself.
    tree->Arrange(tree->GetBounds());
    EXPECT_EQ(child, reinterpret_cast<HTREEITEM>(SendMessageW(control, TVM_GETNEXTITEM, TVGN_CARET, 0)));

    SendMessageW(control, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
    // Only the child with data 2 is reported; the root and its other child stay in the control.
    EXPECT_EQ(std::vector<LPARAM> {2}, tree->deleted);
}

TEST_F(TreeViewTest, CallbackItemsGetAnEmptyTextNoChildrenAndTheHookImages)
{
    RecordingTreeView* tree = CreateTreeWindow();
    const HWND control = tree->GetOwnHwnd();
    const HTREEITEM item = Insert(control, TVI_ROOT, nullptr, 4, true);
    ASSERT_NE(nullptr, item);

    // One item serves both rounds: it holds callbacks rather than values, so changing the flag
    // changes the next answer.
    for (bool ownImages : {false, true}) {
        SCOPED_TRACE(ownImages);
        tree->useOwnImages = ownImages;
        wchar_t buffer[32];
        // Filled beforehand so that an answer which leaves the buffer alone is noticed.
        wcscpy(buffer, L"left over");
        TVITEMW query = {};
        query.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        query.hItem = item;
        query.pszText = buffer;
        query.cchTextMax = 32;
        ASSERT_TRUE(SendMessageW(control, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)));
        ASSERT_NE(nullptr, query.pszText);
        // The control may point pszText at other memory instead of filling the buffer, so the text
        // is read through query.
        EXPECT_STREQ(L"", query.pszText) << "an item without a text has an empty one";
        EXPECT_EQ(0, query.cChildren);
        EXPECT_EQ(ownImages ? 40 : 0, query.iImage);
        EXPECT_EQ(ownImages ? 41 : 0, query.iSelectedImage);
    }
}

}  // namespace
}  // namespace tesk
