/*
 * Tests the ownership rules of UniqueHandle in two ways. The first tests use integers as handles
 * and record each close in a journal, which fixes both the number and the order of closes. The
 * typed tests then run the same moves, releases and resets on real icons, menus and memory DCs,
 * asking the system whether a handle still exists. They keep raw copies of the handles, because
 * the holder is empty or gone by the time of the check.
 */
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace win32 {

namespace {

// Handles that are plain numbers, and a journal of every close.
std::vector<int>* g_closed = nullptr;

// Close is static and has no object to write to, so the journal is reached through g_closed.
struct JournalTraits {
    using pointer = int;
    static pointer Invalid() noexcept { return 0; }
    static bool IsValid(pointer h) noexcept { return h != 0; }
    static void Close(pointer h) noexcept { g_closed->push_back(h); }
};

using JournalHandle = UniqueHandle<JournalTraits>;

class UniqueHandleTest : public testing::Test {
protected:
    // Each test gets its own empty journal. Holders must end inside the test body, since Close
    // writes through this pointer and TearDown clears it.
    void SetUp() override { g_closed = &closed_; }
    void TearDown() override { g_closed = nullptr; }

    std::vector<int> closed_;
};

TEST_F(UniqueHandleTest, EveryHandleIsClosedExactlyOnceWhateverPathItTakes)
{
    {
        JournalHandle first(1);
        JournalHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(1, second.get());
        JournalHandle third(3);
        third = std::move(second);  // 3 goes now, 1 moves over
        EXPECT_EQ(std::vector<int>({3}), closed_);
        JournalHandle& alias = third;
        third = std::move(alias);  // moving onto itself keeps the handle
        EXPECT_EQ(1, third.get());
        third.reset(4);
        third.reset(5);
        JournalHandle empty;
        // Zero is the invalid value, so resetting an empty holder adds nothing to the journal.
        empty.reset();
    }
    // 3 went at the move assignment, 1 at reset(4), 4 at reset(5), and 5 when third ended.
    EXPECT_EQ(std::vector<int>({3, 1, 4, 5}), closed_);
}

TEST_F(UniqueHandleTest, AReleasedHandleIsNeverClosedAndPutClosesTheOldOneFirst)
{
    int released = 0;
    {
        JournalHandle held(7);
        released = held.release();
        EXPECT_FALSE(held);
        JournalHandle out(8);
        *out.put() = 9;
        EXPECT_EQ(std::vector<int>({8}), closed_);
        EXPECT_EQ(9, out.get());
    }
    EXPECT_EQ(7, released);
    // put() closed 8 and the end of the scope closed 9; 7 is absent because release() had emptied
    // its holder.
    EXPECT_EQ(std::vector<int>({8, 9}), closed_);
}

// Each GDI and USER kind: how to make a fresh handle and whether the system
// still knows it, so a test sees that the holder freed it with the right call.
struct IconKind {
    using Holder = UniqueIcon;
    // IDI_APPLICATION, spelled wide: this program is built without UNICODE.
    static HICON Make() { return CopyIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(32512))); }
    static bool IsAlive(HICON icon)
    {
        ICONINFO info = {};
        if (!GetIconInfo(icon, &info))
            return false;
        // GetIconInfo creates new bitmaps that the caller must delete; without these holders each
        // check would leak GDI objects.
        const UniqueGdiObject color(info.hbmColor);
        const UniqueGdiObject mask(info.hbmMask);
        return true;
    }
};

struct MenuKind {
    using Holder = UniqueMenu;
    static HMENU Make() { return CreatePopupMenu(); }
    static bool IsAlive(HMENU menu) { return IsMenu(menu) != FALSE; }
};

struct MemoryDcKind {
    using Holder = UniqueMemoryDc;
    static HDC Make() { return CreateCompatibleDC(nullptr); }
    // GetObjectType gives 0 for a handle that is no longer valid, so a deleted DC compares
    // unequal.
    static bool IsAlive(HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }
};

template <class Kind>
class SystemHandleHolderTest : public testing::Test {};

using SystemHandleKinds = testing::Types<IconKind, MenuKind, MemoryDcKind>;
// Runs every typed test below once per kind.
TYPED_TEST_SUITE(SystemHandleHolderTest, SystemHandleKinds);

TYPED_TEST(SystemHandleHolderTest, TheHolderFreesItsHandleWhenItEnds)
{
    using Holder = typename TypeParam::Holder;
    typename Holder::pointer handle = nullptr;
    {
        Holder holder(TypeParam::Make());
        ASSERT_TRUE(holder);
        handle = holder.get();
        EXPECT_TRUE(TypeParam::IsAlive(handle));
    }
    EXPECT_FALSE(TypeParam::IsAlive(handle));
}

TYPED_TEST(SystemHandleHolderTest, AMovedHandleLivesAsLongAsItsNewHolder)
{
    using Holder = typename TypeParam::Holder;
    Holder target(TypeParam::Make());
    const auto replaced = target.get();
    typename Holder::pointer moved = nullptr;
    {
        Holder source(TypeParam::Make());
        moved = source.get();
        Holder middle(std::move(source));
        EXPECT_FALSE(source);
        // Frees the target's first handle and takes over the one made in this scope, which
        // therefore outlives it.
        target = std::move(middle);
        EXPECT_FALSE(middle);
    }
    EXPECT_EQ(moved, target.get());
    EXPECT_TRUE(TypeParam::IsAlive(moved)) << "the emptied holders freed nothing";
    EXPECT_FALSE(TypeParam::IsAlive(replaced)) << "the target freed what it held before";
}

TYPED_TEST(SystemHandleHolderTest, ReleaseHandsTheHandleOverAndResetFreesTheOldOne)
{
    using Holder = typename TypeParam::Holder;
    typename Holder::pointer released = nullptr;
    {
        Holder holder(TypeParam::Make());
        released = holder.release();
        EXPECT_FALSE(holder);
    }
    EXPECT_TRUE(TypeParam::IsAlive(released));

    // Takes ownership again; otherwise the released handle would leak.
    Holder owner(released);
    // The new handle is made before reset() frees the old one, so the two can't share a value and
    // the check on the old one stays meaningful.
    owner.reset(TypeParam::Make());
    EXPECT_FALSE(TypeParam::IsAlive(released));
    const auto second = owner.get();
    EXPECT_TRUE(TypeParam::IsAlive(second));
    owner.reset();
    EXPECT_FALSE(owner);
    EXPECT_FALSE(TypeParam::IsAlive(second));
}

}  // namespace

}  // namespace win32
