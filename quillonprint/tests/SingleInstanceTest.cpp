#include <windows.h>

#include <cwctype>
#include <string>

#include <gtest/gtest.h>

#include "quillonprint/SingleInstance.h"
#include "tesk/base/WideString.h"
#include "win32/UniqueHandle.h"

namespace {

// The name carries the logon session's identifier, high part first, so every
// logon session has a mutex of its own.
TEST(SingleInstance, MutexNameCarriesTheLogonSession)
{
    win32::UniqueKernelHandle token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()));
    TOKEN_STATISTICS statistics = {};
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token.get(), TokenStatistics, &statistics, sizeof statistics, &size));
    wchar_t expected[80];
    swprintf(expected, 80, L"DetectWhetherQuillonPrintIsAlreadyRunning-%08x%08x",
        static_cast<unsigned>(statistics.AuthenticationId.HighPart),
        static_cast<unsigned>(statistics.AuthenticationId.LowPart));

    tesk::WideString name;
    ASSERT_TRUE(BuildInstanceMutexName(name));
    EXPECT_STREQ(expected, name.CStr());
    EXPECT_EQ(42 + 16, name.GetLength());
}

}  // namespace
