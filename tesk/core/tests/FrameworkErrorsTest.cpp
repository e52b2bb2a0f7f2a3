#include "tesk/core/FrameworkErrors.h"
#include "tesk/base/TeskApplication.h"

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
    EXPECT_STREQ(L"An unknown error occurred.", GetErrorMessage(code));
    EXPECT_EQ(-1, RegisterErrorMessage(L"first after clean-up"));
    EXPECT_STREQ(L"first after clean-up", GetErrorMessage(-1));
    TeskApplication::Shutdown();
}

TEST(FrameworkErrors, BuiltInCodesHaveTheirTexts)
{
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
    for (int32_t code : {14, 1000, -1000, INT32_MIN, INT32_MAX})
        EXPECT_STREQ(L"An unknown error occurred.", GetErrorMessage(code)) << code;
}

TEST(FrameworkErrors, RegisteredMessagesGetDescendingNegativeCodes)
{
    const int32_t first = RegisterErrorMessage(L"'WindowBase' elements cannot be children of other elements.");
    const int32_t second = RegisterErrorMessage(L"second");
    const int32_t again = RegisterErrorMessage(L"second");
    ASSERT_LT(first, 0);
    EXPECT_EQ(first - 1, second);
    EXPECT_EQ(second - 1, again) << "the same text twice gives two codes";
    EXPECT_STREQ(L"'WindowBase' elements cannot be children of other elements.", GetErrorMessage(first));
    EXPECT_STREQ(L"second", GetErrorMessage(again));
    EXPECT_STREQ(L"An unknown error occurred.", GetErrorMessage(again - 1)) << "no entry yet";

    EXPECT_EQ(1, RegisterErrorMessage(L""));
    EXPECT_EQ(1, RegisterErrorMessage(nullptr));
    EXPECT_EQ(again - 1, RegisterErrorMessage(L"next")) << "empty texts registered nothing";
}

}  // namespace
}  // namespace tesk
