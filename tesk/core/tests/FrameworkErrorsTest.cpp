/*
 * Checks the table that turns error codes into texts: fixed codes from 0 upwards for the built-in
 * messages and codes from -1 downwards for messages registered at run time. The registered list
 * belongs to the application object, so shutdown frees it and numbering starts again. A code kept
 * by a caller may therefore name nothing, or another text, in the next application, and
 * KeptErrorMessageCode checks for this before reusing it. Tests that register texts do so while an
 * application exists.
 */
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/core/tests/ApplicationScope.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

TEST(FrameworkErrors, ShutdownFreesTheMessagesAndTheNextProcessPhaseStartsAtMinusOne)
{
    ASSERT_TRUE(TeskApplication::Initialize(false));
    // First in this file: a list built without an application object has no
    // clean-up and would outlive Shutdown.
    const int32_t code = RegisterErrorMessage(L"registered under the application");
    ASSERT_LT(code, 0);
    TeskApplication::Shutdown();

    ASSERT_TRUE(TeskApplication::Initialize(false));
    // The list is gone, so the old code falls back to the unknown-error text, and the next
    // registration gets -1 again.
    EXPECT_STREQ(L"An unknown error occurred.", GetErrorMessage(code));
    EXPECT_EQ(-1, RegisterErrorMessage(L"first after clean-up"));
    EXPECT_STREQ(L"first after clean-up", GetErrorMessage(-1));
    TeskApplication::Shutdown();
}

TEST(FrameworkErrors, BuiltInCodesHaveTheirTexts)
{
    // The position in this array is the error code, so the order matters as much as the wording.
    const wchar_t* const expected[] = {
        L"No error.",
        L"An unknown error occurred.",
        L"Out of memory.",
        L"The property does not exist.",
        L"The value is not valid for the property.",
        L"The property can only be set once.",
        L"The element cannot have children.",
        L"The element can only have one child.",
        L"The element cannot contain text.",
        L"The resource could not be loaded.",
        L"The property cannot be changed at this time.",
        L"The resource ID is invalid.",
        L"The resource file does not exist.",
        L"The resource does not exist.",
    };
    for (int32_t code = 0; code < 14; ++code) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(expected[code], GetErrorMessage(code));
    }
    // 14 is the first code past the built-in texts. INT32_MIN is the edge case for negative codes,
    // since negating it does not fit in 32 bits.
    for (int32_t code : {14, 1000, -1000, INT32_MIN, INT32_MAX})
        EXPECT_STREQ(L"An unknown error occurred.", GetErrorMessage(code)) << code;
}

TEST(FrameworkErrors, RegisteredMessagesGetDescendingNegativeCodes)
{
    // A list built without an application would outlive every later shutdown.
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    const int32_t first = RegisterErrorMessage(L"'WindowBase' elements cannot be children of other elements.");
    const int32_t second = RegisterErrorMessage(L"second");
    const int32_t again = RegisterErrorMessage(L"second");
    ASSERT_LT(first, 0);
    EXPECT_EQ(first - 1, second);
    EXPECT_EQ(second - 1, again) << "the same text twice gives two codes";
    EXPECT_STREQ(L"'WindowBase' elements cannot be children of other elements.", GetErrorMessage(first));
    EXPECT_STREQ(L"second", GetErrorMessage(again));
    EXPECT_STREQ(L"An unknown error occurred.", GetErrorMessage(again - 1)) << "no entry yet";

    // Null and empty texts give code 1, whose text is "An unknown error occurred.", and use up no
    // negative code.
    EXPECT_EQ(1, RegisterErrorMessage(L""));
    EXPECT_EQ(1, RegisterErrorMessage(nullptr));
    EXPECT_EQ(again - 1, RegisterErrorMessage(L"next")) << "empty texts registered nothing";
}

TEST(FrameworkErrors, AKeptCodeIsRegisteredAgainOnlyWhenItNoLongerNamesItsText)
{
    int32_t kept = 0;
    int32_t first = 0;
    {
        const tesk_test::ApplicationScope application;
        ASSERT_TRUE(application.IsInitialized());
        first = KeptErrorMessageCode(kept, L"kept text");
        ASSERT_LT(first, 0);
        EXPECT_EQ(first, kept);
        EXPECT_EQ(first, KeptErrorMessageCode(kept, L"kept text")) << "registered once";
        EXPECT_EQ(first - 1, RegisterErrorMessage(L"next")) << "nothing registered by the second call";
    }
    const struct {
        const char* name;
        // The second case registers just enough other texts to reach the old code. If first is -1,
        // one other text takes -1, so the kept code names the wrong text and "kept text" must
        // become -2.
        int32_t othersBefore;  // texts registered by others in the new application
    } cases[] = {{"the code names no entry", 0}, {"the code names another text", -first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kept = first;
        // The scope ends with the pass, so each case starts with an empty list; kept is set back
        // to the stale code beforehand.
        const tesk_test::ApplicationScope application;
        ASSERT_TRUE(application.IsInitialized());
        for (int32_t i = 0; i < c.othersBefore; ++i)
            ASSERT_LT(RegisterErrorMessage(L"another text"), 0);
        const int32_t again = KeptErrorMessageCode(kept, L"kept text");
        EXPECT_EQ(again, kept);
        EXPECT_STREQ(L"kept text", GetErrorMessage(again));
        EXPECT_EQ(-(c.othersBefore + 1), again);
    }
    // The unknown-error code stands for an earlier failed registration; it must not be taken for a
    // valid kept code.
    int32_t failed = kErrorUnknown;
    const tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    EXPECT_EQ(-1, KeptErrorMessageCode(failed, L"tried again")) << "a failed registration is tried again";
}

}  // namespace
}  // namespace tesk
