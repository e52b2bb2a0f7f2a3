/*
 * Opens a drop-down's list by key, click or direct call and checks what follows: where the list is
 * placed, how it slides open, which row is highlighted, what closes it and which selection
 * remains. A test takes its DropDown from MakeDropDown, sends simulated input, then reads the
 * result back from the drop-down, its popup object and the system's window functions. Closing
 * destroys the popup window, so a test that wants to check this stores the HWND while the list is
 * open. The slide test shares globals with its frame callback, which receives nothing but a wait
 * time.
 */
#include "tesk/controls/tests/DropDownTestSupport.h"

#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/graphics/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ItemSpec;
using tesk_test::PumpMessages;

// Indexes 0, 2 and 4 can be selected. Index 1 is disabled but still gets a row, while 3 (hidden)
// and 5 (collapsed) get none. Expected values below depend on these positions, so adding or
// reordering items means working the tables out again.
const std::vector<ItemSpec> kFruit = {
    {L"Apple"}, {L"Banana", 'd'}, {L"Cherry"}, {L"Date", 'h'}, {L"Elder"}, {L"Fig", 'c'}};

using DropDownPopupTest = tesk_test::DropDownFixture;

// The buffer starts zeroed, so a failed call yields an empty string. A name longer than 127
// characters is cut, which does no harm to the prefix comparison it is used for.
std::wstring ClassName(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

TEST_F(DropDownPopupTest, TheListIsARealTopmostToolPopupOwnedByTheDropDownsWindow)
{
    DropDown* dropDown = MakeDropDown(kFruit);
    dropDown->SetFocus();
    // SysKey sends the key as pressed together with Alt, so this is Alt+Down, which opens the list
    // without moving the selection.
    SysKey(VK_DOWN);
    ASSERT_TRUE(dropDown->IsPopupOpen());
    const HWND popup = dropDown->GetPopup()->GetWindow();
    ASSERT_TRUE(IsWindow(popup));
    EXPECT_TRUE(IsWindowVisible(popup));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // any suffix after the class name is accepted.
    EXPECT_EQ(0u, ClassName(popup).rfind(L"__Tesk_WndClass_DropDownPopupWndClass", 0)) << ClassName(popup);
    // The mask also holds WS_CHILD and WS_CAPTION, which the expected value lacks, so the check
    // fails if either is set. Bits outside the mask, such as WS_VISIBLE, are ignored.
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
        GetWindowLongW(popup, GWL_STYLE) & (WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_CAPTION));
    EXPECT_EQ(static_cast<DWORD>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
        GetWindowLongW(popup, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    EXPECT_EQ(Hwnd(), GetWindow(popup, GW_OWNER));
    EXPECT_TRUE(dropDown->HasCapture()) << "the drop-down tracks the pointer while open";
    EXPECT_TRUE(dropDown->WantsEnterKey());
    EXPECT_TRUE(dropDown->WantsEscapeKey());

    // Right below the box, as wide as it, one row per shown item (the
    // disabled one included) with one pixel of border around them.
    Rect box;
    dropDown->GetScreenBoxRect(box);
    const RECT placed = PopupRect(*dropDown);
    EXPECT_EQ(box.left, placed.left);
    EXPECT_EQ(box.bottom, placed.top);
    EXPECT_EQ(box.Width(), placed.right - placed.left) << "short items: the width of the box";
    Element* list = List(*dropDown);
    ASSERT_EQ(4, list->GetChildCount());
    std::vector<int32_t> indexes;
    int32_t rowsHeight = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // QueryType answers for the requested type id, so the cast is made on a pointer already
        // known to be a row. A null result stops the test at the next line.
        auto* row = static_cast<DropDownPopupItem*>(list->GetChild(i)->QueryType(DropDownPopupItem::GetClassTypeId()));
        ASSERT_NE(nullptr, row);
        indexes.push_back(row->GetItemIndex());
        rowsHeight += row->GetBounds().Height();
        EXPECT_EQ(dropDown->GetItem(row->GetItemIndex())->GetDesiredHeight() + 2, row->GetBounds().Height());
    }
    // Rows carry item indexes, not their own positions: the fourth row stands for item 4 because
    // item 3 has no row.
    EXPECT_EQ((std::vector<int32_t> {0, 1, 2, 4}), indexes);
    // A row is its item's height plus 2, and the window adds one border pixel above and one below.
    // With items 16 high, that gives 4 * 18 + 2 = 74.
    EXPECT_EQ(rowsHeight + 2, placed.bottom - placed.top);

    // Alt+Up closes it and destroys the window.
    SysKey(VK_UP);
    EXPECT_FALSE(dropDown->IsPopupOpen());
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(dropDown->HasCapture());
    EXPECT_FALSE(dropDown->WantsEnterKey());
}

TEST_F(DropDownPopupTest, EnterTakesTheHighlightedRowEscapeCancelsAndLosingTheFocusCommits)
{
    struct Case {
        const char* ending;
        int32_t before;
        int32_t highlighted;
        int32_t after;
    };
    // Cases with selection 0 and row 4 highlighted tell the endings apart: Escape and Alt+Up drop
    // the highlight and keep 0, while losing the focus takes 4 just as Enter would.
    const Case cases[] = {
        {"enter", -1, 2, 2},
        {"enter", 4, -1, 4},  // nothing highlighted: the selection stays
        {"escape", 0, 4, 0},
        {"alt+up", 0, 4, 0},
        {"focus", 0, 4, 4},
    };
    DropDown* dropDown = MakeDropDown(kFruit);
    Element* other = watcher_;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ending << " " << c.before << " " << c.highlighted);
        // One drop-down serves all cases, so focus and selection are set again before each
        // opening; keys would otherwise go to whichever element was focused last.
        dropDown->SetFocus();
        dropDown->SelectIndex(c.before);
        SysKey(VK_DOWN);
        ASSERT_TRUE(dropDown->IsPopupOpen());
        const HWND popup = dropDown->GetPopup()->GetWindow();
        // Minus one is accepted here and means that no row is highlighted.
        dropDown->SetHighlightedIndex(c.highlighted);
        EXPECT_EQ(c.highlighted, dropDown->GetHighlightedIndex());
        const std::string ending = c.ending;
        if (ending == "enter")
            Key(VK_RETURN);
        else if (ending == "escape")
            Key(VK_ESCAPE);
        else if (ending == "alt+up")
            SysKey(VK_UP);
        else
            SetFocusElement(other);
        EXPECT_EQ(c.after, dropDown->GetSelectedIndex());
        EXPECT_FALSE(dropDown->IsPopupOpen());
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(-1, dropDown->GetHighlightedIndex());
        // The watcher collects keys that the drop-down did not handle, so an empty list shows that
        // the key went no further.
        EXPECT_TRUE(watcher_->keysReached.empty()) << "Enter and Escape stay with the open list";
    }
}

TEST_F(DropDownPopupTest, KeysWhileOpenStepFromTheHighlightedRowAndKeepTheListOpen)
{
    DropDown* dropDown = MakeDropDown(kFruit);
    dropDown->SetFocus();
    SysKey(VK_DOWN);
    ASSERT_TRUE(dropDown->IsPopupOpen());
    Key(VK_DOWN);
    EXPECT_EQ(0, dropDown->GetSelectedIndex()) << "nothing selected: the first";
    // Selection 0 and highlight 2 differ on purpose: Down from the selection would give 2, while
    // Down from the highlight skips hidden item 3 and gives 4.
    dropDown->SetHighlightedIndex(2);
    Key(VK_DOWN);
    EXPECT_EQ(4, dropDown->GetSelectedIndex()) << "from the highlighted row";
    EXPECT_EQ(-1, dropDown->GetHighlightedIndex());
    Key(VK_HOME);
    EXPECT_EQ(0, dropDown->GetSelectedIndex());
    EXPECT_TRUE(dropDown->IsPopupOpen());
    // The highlight takes selectable rows only.
    for (int32_t refused : {1, 3, 5, 6, -2}) {
        // These are the disabled, hidden and collapsed items, the index just past the end, and one
        // below the "none" value. The highlight is already -1 here, so a refused index has to
        // leave it there.
        dropDown->SetHighlightedIndex(refused);
        EXPECT_EQ(-1, dropDown->GetHighlightedIndex()) << refused;
    }
}

TEST_F(DropDownPopupTest, MouseClicksSelectTheRowUnderThePointer)
{
    // Kept apart from -1, which means "none" in the other columns, and from any item index.
    constexpr int32_t kOutside = -100;
    struct Case {
        int32_t before;
        int32_t clickedItem;  // kOutside: a click away from drop-down and list
        int32_t highlightedAfterMove;
        int32_t after;
    };
    const Case cases[] = {
        {-1, 2, 2, 2},
        {0, 4, 4, 4},
        {4, 0, 0, 0},
        {2, 1, -1, 2},  // the disabled row takes no highlight: the selection stays
        {2, kOutside, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " click " << c.clickedItem);
        DropDown* dropDown = MakeDropDown(kFruit);
        dropDown->SelectIndex(c.before);
        // Setting the starting selection may itself be announced. Clearing afterwards leaves just
        // what the clicks cause for the count at the end.
        watcher_->selections.clear();
        // The opening click: the list opens on the press and stays open
        // after the release over the drop-down.
        Mouse(WM_LBUTTONDOWN, Center(*dropDown), MK_LBUTTON);
        ASSERT_TRUE(dropDown->IsPopupOpen());
        EXPECT_TRUE(dropDown->IsPressed());
        Mouse(WM_LBUTTONUP, Center(*dropDown));
        ASSERT_TRUE(dropDown->IsPopupOpen());
        EXPECT_FALSE(dropDown->IsPressed());
        EXPECT_TRUE(dropDown->HasFocus());

        // The outside point has a negative x and so lies left of the client area; the open
        // drop-down still gets the click because it holds the capture.
        const Point target = c.clickedItem == kOutside ? Point(-150, 300) : RowCenter(*dropDown, c.clickedItem);
        Mouse(WM_MOUSEMOVE, target);
        EXPECT_EQ(c.highlightedAfterMove, dropDown->GetHighlightedIndex());
        Click(target);
        EXPECT_EQ(c.after, dropDown->GetSelectedIndex());
        EXPECT_FALSE(dropDown->IsPopupOpen());
        EXPECT_FALSE(dropDown->HasCapture());
        // Moving the highlight announces nothing, and a click that leaves the selection as it was
        // announces nothing either. One changed selection gives exactly one entry.
        EXPECT_EQ(c.after != c.before ? 1u : 0u, watcher_->selections.size());
    }
}

TEST_F(DropDownPopupTest, AClickOnTheOpenDropDownClosesItAndADisabledOneNeverOpens)
{
    DropDown* dropDown = MakeDropDown(kFruit);
    Click(Center(*dropDown));
    ASSERT_TRUE(dropDown->IsPopupOpen());
    const HWND popup = dropDown->GetPopup()->GetWindow();
    // The press alone closes the list. The release that follows must not open it again, which is
    // checked separately below.
    Mouse(WM_LBUTTONDOWN, Center(*dropDown), MK_LBUTTON);
    EXPECT_FALSE(dropDown->IsPopupOpen());
    EXPECT_FALSE(IsWindow(popup));
    Mouse(WM_LBUTTONUP, Center(*dropDown));
    EXPECT_FALSE(dropDown->IsPopupOpen());

    // A double click counts as a press.
    Mouse(WM_LBUTTONDBLCLK, Center(*dropDown), MK_LBUTTON);
    EXPECT_TRUE(dropDown->IsPopupOpen());
    Mouse(WM_LBUTTONUP, Center(*dropDown));
    // The same point with the left button would close the list, as the outside case of the
    // previous test shows.
    Mouse(WM_RBUTTONDOWN, Point(-150, 300), MK_RBUTTON);
    EXPECT_TRUE(dropDown->IsPopupOpen()) << "only the left button counts";
    // Closed by hand first, so that the click after disabling tests opening and not closing.
    dropDown->ClosePopup();

    dropDown->SetDisabled(true);
    Click(Center(*dropDown));
    EXPECT_FALSE(dropDown->IsPopupOpen());
    // The session's pointer may have entered it already (after an earlier
    // test left a window of the thread active): let it leave first.
    dropDown->OnMouseLeave();
    dropDown->OnMouseEnter();
    EXPECT_FALSE(dropDown->IsHot());
}

TEST_F(DropDownPopupTest, LosingTheCaptureClosesTheList)
{
    DropDown* dropDown = MakeDropDown(kFruit);
    // No release follows, so the drop-down is still pressed when the capture goes. Both the open
    // list and the pressed state have to end with it.
    Mouse(WM_LBUTTONDOWN, Center(*dropDown), MK_LBUTTON);
    ASSERT_TRUE(dropDown->IsPopupOpen());
    dropDown->ReleaseCapture();
    EXPECT_FALSE(dropDown->IsPopupOpen());
    EXPECT_FALSE(dropDown->IsPressed());
}

TEST_F(DropDownPopupTest, PointerTrackingOutsideTheListHitTestsOnlyOnVerticalMoves)
{
    DropDown* dropDown = MakeDropDown(kFruit);
    dropDown->OpenPopup();
    DropDownPopupWindow* popup = dropDown->GetPopup();
    ASSERT_NE(nullptr, popup);
    const RECT placed = PopupRect(*dropDown);
    const Point away(placed.right + 300, placed.bottom + 40);
    EXPECT_FALSE(popup->TrackMouse(away));
    EXPECT_EQ(away.x, popup->GetLastTrackedPoint().x);
    // Same y as the last tracked point, so the call returns early and the stored point stays. From
    // (800, 440), a move to (805, 440) is dropped, while (805, 443) is tracked and stored.
    EXPECT_FALSE(popup->TrackMouse(Point(away.x + 5, away.y)));
    EXPECT_EQ(away.x, popup->GetLastTrackedPoint().x) << "a horizontal move outside changes nothing";
    EXPECT_FALSE(popup->TrackMouse(Point(away.x + 5, away.y + 3)));
    EXPECT_EQ(away.x + 5, popup->GetLastTrackedPoint().x);
    EXPECT_EQ(away.y + 3, popup->GetLastTrackedPoint().y);

    const Point origin = ClientOrigin();
    const Point row = RowCenter(*dropDown, 4);
    // RowCenter gives client coordinates, but TrackMouse works in screen coordinates like the
    // popup's rectangle, so the client origin is added.
    EXPECT_TRUE(popup->TrackMouse(Point(row.x + origin.x, row.y + origin.y)));
    EXPECT_EQ(4, dropDown->GetHighlightedIndex());
}

TEST_F(DropDownPopupTest, AListWithoutRoomBelowOpensAboveAndOneWithoutRoomAnywhereAtTheTop)
{
    const RECT probe = GetDefaultWorkArea();
    // Near the bottom of the work area: above the box.
    {
        // The box is 26 high and ends 14 pixels above the bottom of the work area, too little for
        // four rows.
        const Rect placement(300, probe.bottom - 40, 460, probe.bottom - 14);
        DropDown* dropDown = MakeDropDown(kFruit, placement);
        const RECT work = GetWindowWorkArea(Hwnd());
        // The placement was computed from the default work area. If the host window's own work
        // area ended elsewhere, the expected side would mean nothing.
        ASSERT_EQ(probe.bottom, work.bottom);
        Click(Center(*dropDown));
        ASSERT_TRUE(dropDown->IsPopupOpen());
        Rect box;
        dropDown->GetScreenBoxRect(box);
        const RECT placed = PopupRect(*dropDown);
        EXPECT_EQ(box.top, placed.bottom);
        EXPECT_FALSE(dropDown->DoesPopupCover());
    }
    // Taller than the room above and below: at the top of the work area,
    // over the drop-down, not sliding, and the opening release selects nothing.
    {
        // Enough rows to outgrow either half of the work area: rows 18 high would make a list of
        // 120 * 18 + 2 = 2162 pixels, starting from a box in the middle.
        std::vector<ItemSpec> many(120, ItemSpec {L"Item"});
        const int32_t middle = (probe.top + probe.bottom) / 2;
        DropDown* dropDown = MakeDropDown(many, Rect(300, middle, 460, middle + 26));
        int32_t waits = 0;
        // The lambda below captures nothing, so it reaches the local counter through this pointer,
        // which is set anew on each run.
        static int32_t* s_waits = nullptr;
        s_waits = &waits;
        // Animation is switched on so that zero waits prove something: a list that covers its
        // drop-down skips the slide even then.
        platform_.isMenuAnimationOn = [] { return true; };
        platform_.waitBetweenFrames = [](DWORD) { ++*s_waits; };
        SetDropDownPopupPlatformForTesting(&platform_);
        Mouse(WM_LBUTTONDOWN, Center(*dropDown), MK_LBUTTON);
        ASSERT_TRUE(dropDown->IsPopupOpen());
        EXPECT_EQ(probe.top, PopupRect(*dropDown).top);
        EXPECT_TRUE(dropDown->DoesPopupCover());
        EXPECT_EQ(0, waits) << "shown at once";
        // The list now lies over the drop-down, so this release happens above the list. It belongs
        // to the opening press and must not be taken for a click on a row.
        Mouse(WM_LBUTTONUP, Center(*dropDown));
        EXPECT_TRUE(dropDown->IsPopupOpen());
        EXPECT_EQ(-1, dropDown->GetSelectedIndex()) << "the release of the opening click selects nothing";
        // A new press and release over the list does select.
        const Point row = RowCenter(*dropDown, 10);
        Mouse(WM_MOUSEMOVE, row);
        Click(row);
        EXPECT_EQ(10, dropDown->GetSelectedIndex());
        EXPECT_FALSE(dropDown->IsPopupOpen());
    }
}

TEST_F(DropDownPopupTest, ARightToLeftDropDownAlignsTheListsRightEdgesAndLaysItOutRightToLeft)
{
    DropDown* dropDown = MakeDropDown(kFruit);
    // The value 2 makes the drop-down right to left, as the last check of this test confirms for
    // the list.
    dropDown->SetLayoutDirection(2);
    PumpMessages();
    dropDown->OpenPopup();
    ASSERT_TRUE(dropDown->IsPopupOpen());
    Rect box;
    dropDown->GetScreenBoxRect(box);
    EXPECT_EQ(box.right, PopupRect(*dropDown).right);
    EXPECT_TRUE(List(*dropDown)->IsEffectivelyRightToLeft());
}

// The slide records the window's rectangle before each frame.
std::vector<RECT> g_frames;
// Set just around OpenPopup. While it is null, RecordFrame stores an empty rectangle.
DropDown* g_slidingDropDown = nullptr;

void RecordFrame(DWORD milliseconds)
{
    EXPECT_EQ(10u, milliseconds);
    RECT rect = {};
    // The wait is called from inside OpenPopup, so GetPopup must already return the new window at
    // that time.
    if (g_slidingDropDown && g_slidingDropDown->GetPopup())
        GetWindowRect(g_slidingDropDown->GetPopup()->GetWindow(), &rect);
    g_frames.push_back(rect);
}

TEST_F(DropDownPopupTest, WithMenuAnimationTheListSlidesOpenInTenSteps)
{
    const RECT work = GetDefaultWorkArea();
    struct Case {
        const char* where;
        Rect placement;
        bool below;
    };
    const Case cases[] = {
        {"below", kPlacement, true},
        {"above", Rect(300, work.bottom - 40, 460, work.bottom - 14), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        DropDown* dropDown = MakeDropDown(kFruit, c.placement);
        platform_.isMenuAnimationOn = [] { return true; };
        platform_.waitBetweenFrames = &RecordFrame;
        SetDropDownPopupPlatformForTesting(&platform_);
        g_frames.clear();
        g_slidingDropDown = dropDown;
        dropDown->OpenPopup();
        // Cleared before the first ASSERT, which leaves the test on failure and would otherwise
        // keep a pointer to a drop-down that may be gone.
        g_slidingDropDown = nullptr;
        ASSERT_TRUE(dropDown->IsPopupOpen());
        const RECT final = PopupRect(*dropDown);
        const int32_t height = final.bottom - final.top;
        // Frame 0 is the full window and frames 1 to 9 are the partial ones. No wait follows the
        // tenth step, whose result is the final rectangle.
        ASSERT_EQ(10u, g_frames.size());
        // Before the first step the window shows at its full size; each step
        // then shows i tenths of it.
        for (size_t i = 1; i < g_frames.size(); ++i) {
            SCOPED_TRACE(i);
            // MulDiv rounds to the nearest integer, and the slide has to round alike: a height of
            // 77 shows 8 pixels in step 1, where plain division would give 7.
            const int32_t shown = MulDiv(height, static_cast<int>(i), 10);
            EXPECT_EQ(shown, g_frames[i].bottom - g_frames[i].top);
            // A list below keeps its top edge. A list above keeps its bottom edge and grows
            // upwards: with bottom 1000 and height 80, step 3 shows 24 pixels from 976.
            EXPECT_EQ(c.below ? final.top : final.bottom - shown, g_frames[i].top);
            EXPECT_EQ(final.left, g_frames[i].left);
        }
        EXPECT_TRUE(IsWindowVisible(dropDown->GetPopup()->GetWindow()));
        dropDown->ClosePopup();

        // Menu animation off: at once.
        platform_.isMenuAnimationOn = [] { return false; };
        SetDropDownPopupPlatformForTesting(&platform_);
        g_frames.clear();
        dropDown->OpenPopup();
        EXPECT_TRUE(g_frames.empty());
        EXPECT_EQ(height, PopupRect(*dropDown).bottom - PopupRect(*dropDown).top);
    }
}

TEST_F(DropDownPopupTest, ThePopupWindowGoesWithItsObjectAndNewRowsComeWithEachOpening)
{
    DropDown* dropDown = MakeDropDown({{L"A"}, {L"B"}});
    // Compared as a difference, because the host window may be part of the count.
    const int32_t windowsBefore = GetWindowBaseCount();
    dropDown->OpenPopup();
    EXPECT_EQ(windowsBefore + 1, GetWindowBaseCount());
    EXPECT_EQ(2, List(*dropDown)->GetChildCount());
    dropDown->ClosePopup();
    EXPECT_EQ(windowsBefore, GetWindowBaseCount());
    dropDown->GetItem(0)->SetVisible(false);
    dropDown->OpenPopup();
    EXPECT_EQ(1, List(*dropDown)->GetChildCount()) << "built again from the current items";
    // Item 0 is already hidden, so collapsing item 1 leaves no item to show at the next opening.
    dropDown->GetItem(1)->SetCollapsed(true);
    dropDown->ClosePopup();
    dropDown->OpenPopup();
    EXPECT_FALSE(dropDown->IsPopupOpen()) << "no shown item: nothing to open";
}

}  // namespace
}  // namespace tesk
