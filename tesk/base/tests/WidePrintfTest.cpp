#include <windows.h>

#include <cstdio>
#include <cwchar>

#include <gtest/gtest.h>

// The format strings of the system follow the Microsoft rule: in a wide
// format, %s takes wide text and %S narrow text.
TEST(WidePrintf, PercentSTakesWideText)
{
    wchar_t buffer[64] = {};
    ASSERT_GT(_snwprintf(buffer, 63, L"[%s|%S|%d]", L"wide", "narrow", 42), 0);
    EXPECT_STREQ(L"[wide|narrow|42]", buffer);

    ASSERT_GT(swprintf(buffer, 64, L"%s.%s", L"a", L"b"), 0);
    EXPECT_STREQ(L"a.b", buffer);
}
