/*
 * Resolves a sample of the predeclared system function bindings and compares the results with what
 * Windows itself reports. S_OK comes with a usable pointer, S_FALSE with a null one.
 */
#include "UtilLib/LibraryBindings.h"

#include <gtest/gtest.h>

namespace utillib {

using namespace LibraryBindings;

TEST(LibraryBindings, PresentFunctionsBindAndAbsentLibrariesWait)
{
    FARPROC function = nullptr;
    EXPECT_EQ(S_OK, User32_GetShellWindow.Resolve(&function));
    EXPECT_EQ(
        reinterpret_cast<FARPROC>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetShellWindow")), function);
    EXPECT_EQ(S_OK, Kernel32_CreateToolhelp32Snapshot.Resolve(&function));
    EXPECT_NE(nullptr, function);
    EXPECT_EQ(S_OK, WtsApi32_WTSRegisterSessionNotification.Resolve(&function));
    EXPECT_NE(nullptr, function);

    EXPECT_EQ(S_OK, Shell32_Ordinal2.Resolve(&function));
    // This function is imported by number: MAKEINTRESOURCEA puts the ordinal 2 where a name
    // pointer would go.
    EXPECT_EQ(::GetProcAddress(::GetModuleHandleW(L"shell32.dll"), MAKEINTRESOURCEA(2)), function);

    // The old HTTP library is not on this system: not bound, retried, never final.
    EXPECT_EQ(S_FALSE, WinHttp5_WinHttpOpen.Resolve(&function));
    // The variable still held the shell32 address from above, so null proves that a failed
    // resolution clears it.
    EXPECT_EQ(nullptr, function);
    EXPECT_EQ(S_FALSE, WinHttp5_WinHttpOpen.Resolve(&function));
    EXPECT_EQ(S_OK, WinHttp_WinHttpOpen.Resolve(&function));
    EXPECT_NE(nullptr, function);
}

}  // namespace utillib
