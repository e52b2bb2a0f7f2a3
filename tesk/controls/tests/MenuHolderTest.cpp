/*
 * Checks that a menu holder destroys the menu it holds when another is attached, on Destroy and at
 * the end of its life, while Release gives the menu up alive. Both tests compare GetHeldMenuCount
 * with a reading taken at their start, so menus held elsewhere don't disturb the result.
 */
#include "tesk/controls/windows/MenuHolder.h"

#include "tesk/testsupport/ApplicationScope.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

TEST(MenuHolder, DestroysWhatItHoldsAndLeavesWhatItReleased)
{
    const int32_t heldBefore = GetHeldMenuCount();
    const HMENU first = CreatePopupMenu();
    const HMENU second = CreatePopupMenu();
    const HMENU third = CreatePopupMenu();
    // Declared outside the block so that it still owns the third menu when the holder is gone and
    // IsMenu is asked about it.
    win32::UniqueMenu released;
    {
        MenuHolder holder;
        holder.Attach(first);
        EXPECT_EQ(heldBefore + 1, GetHeldMenuCount());
        holder.Attach(second);
        EXPECT_FALSE(IsMenu(first)) << "attaching destroys the held menu";
        EXPECT_EQ(second, holder.Get());
        EXPECT_EQ(heldBefore + 1, GetHeldMenuCount());
        holder.Destroy();
        EXPECT_FALSE(IsMenu(second));
        EXPECT_EQ(nullptr, holder.Get());
        EXPECT_EQ(heldBefore, GetHeldMenuCount());

        holder.Attach(third);
        holder.Release();
        EXPECT_EQ(nullptr, holder.Get());
        EXPECT_EQ(heldBefore, GetHeldMenuCount());
        released.reset(third);
        holder.Release();
        EXPECT_EQ(heldBefore, GetHeldMenuCount()) << "nothing held, nothing counted";
    }
    EXPECT_TRUE(IsMenu(third)) << "a released menu belongs to its new owner";
}

TEST(MenuHolder, TheDestructorDestroysALoadedMenu)
{
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const int32_t heldBefore = GetHeldMenuCount();
    HMENU loaded = nullptr;
    {
        MenuHolder holder;
        // The menu is named by the running executable's path, '#' and a resource name, so the test
        // binary has to carry a TESTMENU resource.
        holder.Load((std::wstring(module) + L"#TESTMENU").c_str());
        loaded = holder.Get();
        ASSERT_TRUE(IsMenu(loaded));
        EXPECT_EQ(heldBefore + 1, GetHeldMenuCount());
    }
    EXPECT_FALSE(IsMenu(loaded));
    EXPECT_EQ(heldBefore, GetHeldMenuCount());
}

}  // namespace
}  // namespace tesk
