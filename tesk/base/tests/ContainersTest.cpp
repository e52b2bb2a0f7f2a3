/*
 * Checks the growth, ordering and ownership rules of PointerArray and StringList, and the lookups
 * between names and values in a table. Most array tests store small integers dressed up as
 * pointers, and helpers turn whole containers into vectors so that one comparison covers order,
 * content and count. Out-of-range positions, nulls and empty containers are tested beside the
 * normal cases, because callers get defined results for them.
 */
#include "tesk/base/NameValueTable.h"
#include "tesk/base/PointerArray.h"
#include "tesk/base/StringList.h"
#include "tesk/base/StringPair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesk {

namespace {

// Makes a recognisable pointer from a number. It must not be dereferenced or deleted, so such
// items have no place in an array that DeleteStringPairs is called on. Item(0) is null.
void* Item(intptr_t n)
{
    return reinterpret_cast<void*>(n);
}

std::vector<intptr_t> Items(const PointerArray& array)
{
    std::vector<intptr_t> items;
    for (int32_t i = 0; i < array.GetCount(); ++i)
        items.push_back(reinterpret_cast<intptr_t>(array.At(i)));
    return items;
}

// Copies the texts, so the result stays usable after the list changes.
std::vector<std::wstring> Strings(const StringList& list)
{
    std::vector<std::wstring> strings;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        strings.emplace_back(list.At(i)->CStr());
    return strings;
}

}  // namespace

TEST(PointerArray, ItemsArePointerSized)
{
    PointerArray array;
    // Full-width pointers survive in the 64-bit build.
    void* high = reinterpret_cast<void*>(~static_cast<uintptr_t>(0) - 7);
    // The value has all bits set but the lowest three, so storing it in 32 bits would lose its
    // upper half on a 64-bit build.
    ASSERT_TRUE(array.Insert(high, -1));
    EXPECT_EQ(high, array.At(0));
}

TEST(PointerArray, GrowsFromFourByDoubling)
{
    PointerArray array;
    EXPECT_EQ(0, array.GetCapacity());
    // The capacity after each insertion: the fifth item outgrows 4 and the ninth outgrows 8.
    const int32_t expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
    for (int32_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(array.Insert(Item(i + 1), -1));
        EXPECT_EQ(expected[i], array.GetCapacity()) << "after item " << i + 1;
    }
    // Doubling 16 would give 32, which is less than the 40 asked for, so the capacity becomes
    // exactly 40.
    ASSERT_TRUE(array.EnsureCapacity(40));  // need beats doubling
    EXPECT_EQ(40, array.GetCapacity());
    ASSERT_TRUE(array.EnsureCapacity(10));  // never shrinks
    EXPECT_EQ(40, array.GetCapacity());
    EXPECT_EQ(9, array.GetCount());
    array.FreeStorage();
    EXPECT_EQ(0, array.GetCount());
    EXPECT_EQ(0, array.GetCapacity());
    EXPECT_EQ(nullptr, array.GetItems());
}

TEST(PointerArray, InsertOutOfRangeAppends)
{
    PointerArray array;
    ASSERT_TRUE(array.Insert(Item(1), -1));
    ASSERT_TRUE(array.Insert(Item(2), 6));  // count + 5
    ASSERT_TRUE(array.Insert(Item(0), 0));
    ASSERT_TRUE(array.Insert(Item(9), 2));
    ASSERT_TRUE(array.Insert(Item(3), array.GetCount()));
    // Step by step: 1, then 1 2, then 0 1 2, then 0 1 9 2, then 0 1 9 2 3. Position 6 is past the
    // end and appends; a position equal to the count does too.
    EXPECT_EQ((std::vector<intptr_t> {0, 1, 9, 2, 3}), Items(array));
}

TEST(PointerArray, RemovalAndLookup)
{
    PointerArray array;
    for (intptr_t n : {1, 2, 3, 2, 4})
        ASSERT_TRUE(array.Insert(Item(n), -1));
    EXPECT_EQ(1, array.IndexOf(Item(2)));
    EXPECT_EQ(-1, array.IndexOf(Item(7)));
    EXPECT_EQ(Item(2), array.Remove(Item(2)));  // only the first
    EXPECT_EQ((std::vector<intptr_t> {1, 3, 2, 4}), Items(array));
    EXPECT_EQ(nullptr, array.Remove(Item(7)));
    EXPECT_EQ(Item(1), array.RemoveAt(0));
    // Three items are left, so 3 is the first position out of range. A refused removal returns
    // null and changes nothing.
    EXPECT_EQ(nullptr, array.RemoveAt(3));
    EXPECT_EQ(nullptr, array.RemoveAt(-1));
    EXPECT_EQ((std::vector<intptr_t> {3, 2, 4}), Items(array));
    EXPECT_EQ(nullptr, array.At(3));
    EXPECT_EQ(nullptr, array.At(-1));

    // A match is reported as 0, as in a comparison function, and the key comes before the item.
    // With 3, 2, 4 in the array, key 1 finds 2 at index 1, key 2 finds 4 at index 2, and key 5
    // would need a 10.
    auto isDouble = [](const void* key, void* item) {
        return reinterpret_cast<intptr_t>(item) == 2 * reinterpret_cast<intptr_t>(key) ? 0 : 1;
    };
    EXPECT_EQ(1, array.FindIndex(Item(1), isDouble));
    EXPECT_EQ(2, array.FindIndex(Item(2), isDouble));
    EXPECT_EQ(-1, array.FindIndex(Item(5), isDouble));

    PointerArray empty;
    EXPECT_EQ(nullptr, empty.RemoveAt(0));
    EXPECT_EQ(nullptr, empty.At(0));
    EXPECT_EQ(-1, empty.IndexOf(nullptr));
}

TEST(PointerArray, CopyHoldsExactlyTheItems)
{
    PointerArray array;
    for (intptr_t n : {1, 2, 3, 4, 5})
        ASSERT_TRUE(array.Insert(Item(n), -1));
    PointerArray copy(array);
    // The source has grown to 8 for its five items; the copy takes only the 5 it needs, in storage
    // of its own.
    EXPECT_EQ(5, copy.GetCapacity());
    EXPECT_NE(array.GetItems(), copy.GetItems());
    EXPECT_EQ(Items(array), Items(copy));
    PointerArray empty;
    PointerArray emptyCopy(empty);
    EXPECT_EQ(0, emptyCopy.GetCount());
    EXPECT_EQ(nullptr, emptyCopy.GetItems());
}

TEST(PointerArray, DeleteStringPairsKeepsStorage)
{
    PointerArray array;
    // Allocated with new, because DeleteStringPairs deletes the items as well as emptying the
    // array.
    auto* pair = new StringPair;
    ASSERT_TRUE(pair->name.Assign(L"name"));
    ASSERT_TRUE(pair->value.Assign(L"value"));
    ASSERT_TRUE(array.Insert(pair, -1));
    // A null item must be passed over without harm.
    ASSERT_TRUE(array.Insert(nullptr, -1));
    ASSERT_TRUE(array.Insert(new StringPair, -1));
    array.DeleteStringPairs();
    EXPECT_EQ(0, array.GetCount());
    EXPECT_EQ(4, array.GetCapacity());
    array.FreeStorage();
}

TEST(StringList, InsertCopiesAndOwnsText)
{
    StringList list;
    wchar_t buffer[] = L"first";
    ASSERT_TRUE(list.Insert(buffer, -1));
    // Changing the caller's buffer after the insertion shows that the list keeps its own copy.
    buffer[0] = L'X';
    ASSERT_TRUE(list.Insert(L"zero", 0));
    ASSERT_TRUE(list.Insert(L"last", 99));
    ASSERT_TRUE(list.Insert(nullptr, 1));  // null is the empty text
    ASSERT_TRUE(list.Insert(L"fifth", -5));
    // The order builds up as first; zero, first; zero, first, last; then the empty text goes in at
    // 1, and -5 appends fifth. The fifth insertion also takes the capacity from 4 to 8.
    EXPECT_EQ((std::vector<std::wstring> {L"zero", L"", L"first", L"last", L"fifth"}), Strings(list));
    EXPECT_EQ(8, list.GetCapacity());
    EXPECT_EQ(nullptr, list.At(5));
    EXPECT_EQ(nullptr, list.At(-1));
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
    // Clear drops the texts but keeps the room for new ones.
    EXPECT_EQ(8, list.GetCapacity());
    ASSERT_TRUE(list.Insert(L"again", -1));
    EXPECT_EQ((std::vector<std::wstring> {L"again"}), Strings(list));
}

TEST(StringList, Split)
{
    struct Case {
        const wchar_t* text;
        wchar_t separator;
        bool ok;
        bool wellFormed;
        std::vector<std::wstring> tokens;
    };
    // Blanks around a token are trimmed and blanks inside it stay, unless the separator is the
    // null character, which splits at runs of white space. An empty token between, before or after
    // separators makes the whole split fail with no tokens kept. Text that is null, empty or blank
    // is well formed and gives none.
    const Case cases[] = {
        {L" a , b ", L',', true, true, {L"a", L"b"}},
        {L"a,,b", L',', false, false, {}},
        {L"a,", L',', false, false, {}},
        {L",a", L',', false, false, {}},
        {L"x y;z", L';', true, true, {L"x y", L"z"}},
        {L"  one two\tthree ", L'\0', true, true, {L"one", L"two", L"three"}},
        {L"", L',', true, true, {}},
        {L"   ", L'\0', true, true, {}},
        {nullptr, L',', true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        StringList list;
        // An old item, to show that Split empties the list first, even when it then fails or finds
        // nothing.
        ASSERT_TRUE(list.Insert(L"stale", -1));
        // Starts as the opposite of the expected flag, so a Split that never sets it is caught.
        bool wellFormed = !c.wellFormed;
        EXPECT_EQ(c.ok, list.Split(c.text, c.separator, wellFormed));
        EXPECT_EQ(c.wellFormed, wellFormed);
        EXPECT_EQ(c.tokens, Strings(list));
    }
}

TEST(NameValueTable, Lookups)
{
    const NameValueEntry table[] = {{L"None", 0}, {L"Left", 1}, {L"Minus", -1}, {L"Alias", 1}};
    bool found = false;
    EXPECT_EQ(1, LookupValueByName(L"Left", table, 4, found));
    EXPECT_TRUE(found);
    // -1 is both a table value and the miss value: only found tells them apart.
    EXPECT_EQ(-1, LookupValueByName(L"Minus", table, 4, found));
    EXPECT_TRUE(found);
    // Names are compared with regard to case.
    EXPECT_EQ(-1, LookupValueByName(L"left", table, 4, found));
    EXPECT_FALSE(found);
    // A count of 3 hides the fourth entry, although the array holds it.
    EXPECT_EQ(-1, LookupValueByName(L"Alias", table, 3, found));  // beyond count
    EXPECT_FALSE(found);
    EXPECT_EQ(-1, LookupValueByName(nullptr, table, 4, found));
    EXPECT_FALSE(found);

    EXPECT_STREQ(L"Left", LookupNameByValue(1, table, 4));  // the first with that value
    EXPECT_STREQ(L"", LookupNameByValue(7, table, 4));
    // A miss gives an empty string and not null, even for a table of no entries, so the result can
    // be used as text without a check.
    EXPECT_NE(nullptr, LookupNameByValue(7, table, 0));
}

}  // namespace tesk
