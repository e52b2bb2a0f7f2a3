/*
 * Checks the window helper functions and WindowHolder against real windows of the STATIC class.
 * For each fixture test SetUp builds a bordered popup and a child inside it at fixed positions, so
 * the expected sizes and rectangles are plain arithmetic on those numbers. The last test does
 * without the fixture: it follows the live window count while one holder creates, attaches and
 * detaches windows.
 */
#include "tesk/core/runtime/WindowUtilities.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/runtime/WindowHolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace tesk {
namespace {

// Plain windows of the system's static class, owned by holders.
class WindowUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top_.Create(L"STATIC", nullptr, nullptr, nullptr, WS_POPUP | WS_BORDER, 0, nullptr));
        // The edges become left 100, top 50, right 180 and bottom 110 on the screen; the rectangle
        // test relies on them.
        SetWindowPos(top_.Get(), nullptr, 100, 50, 80, 60, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(child_.Create(L"STATIC", nullptr, top_.Get(), nullptr, WS_CHILD, 0, nullptr));
        // A child's position counts from its parent's client area: left 5, top 7, right 25, bottom
        // 17.
        SetWindowPos(child_.Get(), nullptr, 5, 7, 20, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The parent is declared first, so the child's holder is destroyed first. The other way round,
    // the system would destroy the child along with its parent while child_ still held the handle.
    WindowHolder top_;
    WindowHolder child_;
};

TEST_F(WindowUtilitiesTest, NullWindowsGiveEmptyAnswers)
{
    EXPECT_EQ(0u, GetWindowStyle(nullptr));
    AddWindowStyle(nullptr, WS_VISIBLE);
    EXPECT_EQ(0, GetWindowUserData(nullptr));
    EXPECT_EQ(nullptr, GetOwningElement(nullptr));
    EXPECT_FALSE(IsWindowShown(nullptr));
    // Null counts as disabled as well as not shown, so either question tells a caller not to use
    // it.
    EXPECT_TRUE(IsWindowDisabled(nullptr));
    EXPECT_FALSE(IsChildWindow(nullptr));
    EXPECT_EQ(nullptr, GetParentOfChild(nullptr));
    EXPECT_EQ(0, GetClientSize(nullptr).cx);
    const RECT empty = GetRestoredWindowRect(nullptr);
    EXPECT_TRUE(IsRectEmpty(&empty));
    EXPECT_FALSE(SetWindowProperty(top_.Get(), L"", reinterpret_cast<HANDLE>(1)));
}

TEST_F(WindowUtilitiesTest, StyleBitsAndProperties)
{
    const HWND window = top_.Get();
    SetWindowExStyleBits(window, WS_EX_TOOLWINDOW, true);
    EXPECT_TRUE(GetWindowExStyle(window) & WS_EX_TOOLWINDOW);
    RemoveWindowExStyle(window, WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowExStyle(window) & WS_EX_TOOLWINDOW);
    SetWindowStyleBits(window, WS_DISABLED, true);
    EXPECT_TRUE(IsWindowDisabled(window));
    SetWindowDisabled(window, false);
    EXPECT_FALSE(IsWindowDisabled(window));

    // The 5 is only a marker: a property stores the handle value and nothing here follows it as a
    // pointer.
    EXPECT_TRUE(SetWindowProperty(window, L"Probe", reinterpret_cast<HANDLE>(5)));
    EXPECT_EQ(reinterpret_cast<HANDLE>(5), GetWindowProperty(window, L"Probe"));
    EXPECT_EQ(reinterpret_cast<HANDLE>(5), RemoveWindowProperty(window, L"Probe"));
    EXPECT_EQ(nullptr, GetWindowProperty(window, L"Probe"));

    // The user data slot holds a whole pointer.
    const LONG_PTR pointer = reinterpret_cast<LONG_PTR>(this);
    SetWindowUserData(window, pointer);
    // In a 64-bit build a slot of LONG size would cut the address short and this comparison would
    // fail.
    EXPECT_EQ(pointer, GetWindowUserData(window));
}

TEST_F(WindowUtilitiesTest, OwningElementOnlyOnTheWindowsThread)
{
    Element element;
    SetOwningElement(top_.Get(), &element);
    EXPECT_EQ(&element, GetOwningElement(top_.Get()));
    // Reads the property directly, which pins the name the element is stored under.
    EXPECT_EQ(&element, static_cast<Element*>(GetPropW(top_.Get(), L"LayoutWispOwningElement")));
    // Starts non-null, so the null seen later must have come from the other thread's call.
    Element* seenElsewhere = &element;
    std::thread other([&] {
        seenElsewhere = GetOwningElement(top_.Get());
        SetOwningElement(top_.Get(), nullptr);
    });
    // The thread writes a local through a reference, so it must end before that local is read.
    other.join();
    EXPECT_EQ(nullptr, seenElsewhere);
    // The other thread's attempt to clear the owner had no effect either.
    EXPECT_EQ(&element, GetOwningElement(top_.Get()));
    // The element dies with this test body while the window lives on in the fixture, so the link
    // is cut first.
    SetOwningElement(top_.Get(), nullptr);
    EXPECT_EQ(nullptr, GetOwningElement(top_.Get()));
}

TEST_F(WindowUtilitiesTest, ParentsSizesAndRectangles)
{
    EXPECT_TRUE(IsChildWindow(child_.Get()));
    EXPECT_EQ(top_.Get(), GetParentOfChild(child_.Get()));
    EXPECT_EQ(nullptr, GetParentOfChild(top_.Get()));
    EXPECT_EQ(2, GetWindowFrameSize(top_.Get()).cx);  // one-pixel border each side
    // 80 wide less the 2 border pixels.
    EXPECT_EQ(78, GetClientSize(top_.Get()).cx);
    EXPECT_EQ(80, GetWindowSize(top_.Get()).cx);
    const RECT inParent = GetWindowRectInParent(child_.Get());
    EXPECT_EQ(5, inParent.left);
    EXPECT_EQ(7, inParent.top);
    EXPECT_EQ(25, inParent.right);
    // Without a parent the rectangle stays in screen coordinates.
    const RECT topInScreen = GetWindowRectInParent(top_.Get());
    EXPECT_EQ(100, topInScreen.left);
    // The window was never minimized or maximized, so its restored rectangle is the current one:
    // bottom is 50 + 60 = 110.
    const RECT restored = GetRestoredWindowRect(top_.Get());
    EXPECT_EQ(50, restored.top);
    EXPECT_EQ(110, restored.bottom);
}

TEST_F(WindowUtilitiesTest, ShowWithoutActivation)
{
    ShowWindowNoActivate(top_.Get(), true);
    EXPECT_TRUE(IsWindowShown(top_.Get()));
    EXPECT_NE(top_.Get(), GetActiveWindow());
    ShowWindowNoActivate(top_.Get(), false);
    EXPECT_FALSE(IsWindowShown(top_.Get()));
}

TEST(WindowHolder, OwnsOneWindowAndCountsIt)
{
    // Counts are compared with this starting value, since other windows may already be alive.
    const int32_t live = GetLiveWindowCount();
    HWND first = nullptr;
    {
        WindowHolder holder;
        ASSERT_TRUE(holder.Create(L"STATIC", nullptr, nullptr, nullptr, WS_POPUP, 0, nullptr));
        first = holder.Get();
        EXPECT_EQ(live + 1, GetLiveWindowCount());
        holder.Attach(first);  // the same window again: kept
        EXPECT_TRUE(IsWindow(first));
        ASSERT_TRUE(holder.Create(L"STATIC", nullptr, nullptr, nullptr, WS_POPUP, 0, nullptr));
        EXPECT_FALSE(IsWindow(first)) << "creating destroys the held window";
        EXPECT_EQ(live + 1, GetLiveWindowCount());
        // The count follows ownership, not existence: it drops here although the window is still
        // there.
        const HWND detached = holder.Detach();
        EXPECT_EQ(live, GetLiveWindowCount());
        EXPECT_TRUE(IsWindow(detached));
        holder.Attach(detached);
        // A failed creation has already destroyed the held window, so the holder ends up empty.
        EXPECT_FALSE(holder.Create(L"NoSuchClass", nullptr, nullptr, nullptr, WS_POPUP, 0, nullptr));
        EXPECT_FALSE(IsWindow(detached));
        EXPECT_EQ(live, GetLiveWindowCount());
        ASSERT_TRUE(holder.Create(L"STATIC", nullptr, nullptr, nullptr, WS_POPUP, 0, nullptr));
        // Kept outside the scope to show that the holder's destructor destroys the window.
        first = holder.Get();
    }
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(live, GetLiveWindowCount());
}

}  // namespace
}  // namespace tesk
