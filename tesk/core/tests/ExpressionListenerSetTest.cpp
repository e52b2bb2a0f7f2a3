/*
 * Checks ExpressionListenerSet against plain ordered lists: one test walks through registration
 * step by step, the other replays thousands of random adds and removes on the set and on a vector
 * side by side. Listeners() supplies distinct pointers that are only compared, and InOrder() reads
 * the set's slots from front to back, skipping the null ones. Equality of the two sequences
 * therefore checks membership and registration order at once.
 */
#include "tesk/core/expressions/ExpressionListenerSet.h"

#include "tesk/core/expressions/IExpressionListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tesk {

namespace {

// Distinct addresses to register; never called.
std::vector<IExpressionListener*> Listeners(int count)
{
    // Eight bytes per address: the largest request, 5000, ends at 40000, and the buffer could
    // serve 12500. Being static, it gives the same addresses on every call, and they stay valid
    // after the return.
    static std::vector<char> storage(100000);
    std::vector<IExpressionListener*> out;
    for (int i = 0; i < count; ++i)
        out.push_back(reinterpret_cast<IExpressionListener*>(&storage[i * 8]));
    return out;
}

std::vector<IExpressionListener*> InOrder(const ExpressionListenerSet& set)
{
    std::vector<IExpressionListener*> out;
    for (int32_t i = 0; i < set.GetSlotCount(); ++i) {
        if (IExpressionListener* listener = set.GetSlot(i))
            out.push_back(listener);
    }
    return out;
}

}  // namespace

TEST(ExpressionListenerSet, RegistrationOnceInOrder)
{
    const auto listeners = Listeners(3);
    ExpressionListenerSet set;
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_TRUE(set.Add(listeners[0]));
    EXPECT_TRUE(set.Add(listeners[1]));
    EXPECT_FALSE(set.Add(listeners[0]));  // once only
    EXPECT_TRUE(set.Add(listeners[2]));
    EXPECT_EQ(3, set.GetCount());
    EXPECT_TRUE(set.Remove(listeners[1]));
    EXPECT_FALSE(set.Remove(listeners[1]));
    EXPECT_FALSE(set.Remove(nullptr));
    EXPECT_EQ((std::vector<IExpressionListener*> {listeners[0], listeners[2]}), InOrder(set));
    EXPECT_TRUE(set.Add(listeners[1]));  // back at the end
    EXPECT_EQ((std::vector<IExpressionListener*> {listeners[0], listeners[2], listeners[1]}), InOrder(set));
}

TEST(ExpressionListenerSet, MatchesAnOrderedListUnderRandomChanges)
{
    // Small and large sets, so that both the scan and the index, holes and
    // their compaction are crossed many times.
    const auto listeners = Listeners(5000);
    std::mt19937 random(7);
    for (int size : {10, 40, 5000}) {
        SCOPED_TRACE(size);
        ExpressionListenerSet set;
        std::vector<IExpressionListener*> model;
        for (int step = 0; step < 40000; ++step) {
            IExpressionListener* listener = listeners[random() % size];
            // Looked up before the change, because the model decides what Add and Remove have to
            // return: Add succeeds just when the listener is absent, Remove just when it is
            // present.
            const bool present = std::find(model.begin(), model.end(), listener) != model.end();
            // Lean towards adding until the set is half full, then towards removing.
            const bool add = (random() % 100) < (static_cast<int>(model.size()) * 2 < size ? 70 : 30);
            if (add) {
                ASSERT_EQ(!present, set.Add(listener));
                if (!present)
                    model.push_back(listener);
            } else {
                ASSERT_EQ(present, set.Remove(listener));
                if (present)
                    model.erase(std::find(model.begin(), model.end(), listener));
            }
            ASSERT_EQ(static_cast<int32_t>(model.size()), set.GetCount());
            // Checked after each step: 10 living listeners allow at most 21 slots, and an emptied
            // set at most one.
            ASSERT_LE(set.GetSlotCount(), 2 * set.GetCount() + 1);  // holes never outnumber the living
        }
        EXPECT_EQ(model, InOrder(set));
        for (IExpressionListener* listener : model)
            EXPECT_TRUE(set.Contains(listener));
    }
}

}  // namespace tesk
