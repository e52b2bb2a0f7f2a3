/*
 * Checks window classes and window messages that are registered when first asked for. Class names
 * get the program's module address as a suffix, so copies of the framework in different modules of
 * a process do not collide. Get registers the class once, the application's shutdown unregisters
 * it, and a later Get under a new application registers it again. Messages get their numbers from
 * the system by name.
 */
#include "tesk/core/runtime/FrameworkWindowClass.h"

#include "tesk/base/TeskApplication.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>

namespace tesk {
namespace {

// What the class name must end in, worked out from the test program's own
// module handle.
std::wstring ExpectedUniqueName(const wchar_t* base)
{
    // The buffer needs at most 20 characters: three for "_0x", 16 hex digits for a 64-bit address
    // and the terminator. The 08 is a minimum width, so 0x400000 gives "_0x00400000" while longer
    // addresses keep all their digits.
    wchar_t suffix[32];
    swprintf(suffix, 32, L"_0x%08llx",
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr))));
    return std::wstring(base) + suffix;
}

// Its address is what the tests need, to register it and to find it again in the class
// information.
LRESULT CALLBACK TestWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(FrameworkWindowClass, UniqueNamesCarryTheImageBase)
{
    EXPECT_EQ(GetModuleHandleW(nullptr), GetProgramModule()) << "the framework is linked into the program";
    EXPECT_EQ(ExpectedUniqueName(L"__Tesk_WndClass_UiTimerWndClass"),
        MakeUniqueClassName(L"__Tesk_WndClass_UiTimerWndClass").CStr());
    EXPECT_EQ(ExpectedUniqueName(L""), MakeUniqueClassName(nullptr).CStr());
}

TEST(FrameworkWindowClass, RegisterUniqueWindowClassRefusesAnEmptyNameOrNoProcedure)
{
    struct Case {
        const wchar_t* base;
        WNDPROC procedure;
    };
    const Case cases[] = {{nullptr, &TestWndProc}, {L"", &TestWndProc}, {L"__Tesk_WndClass_NoProcedure", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base ? c.base : L"(null)");
        // Clearing the last error first ensures that the value checked below was set by this call.
        SetLastError(0);
        EXPECT_EQ(0, RegisterUniqueWindowClass(c.base, c.procedure, 0));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    }
}

TEST(FrameworkWindowClass, RegisteredOnFirstUseUnderItsUniqueNameAndUnregisteredAtShutdown)
{
    // The object is static so that it outlives both applications below, whose clean-up changes its
    // registered state.
    static FrameworkWindowClass windowClass(L"__Tesk_WndClass_TestWndClass", &TestWndProc, CS_DBLCLKS);
    const std::wstring name = ExpectedUniqueName(L"__Tesk_WndClass_TestWndClass");
    WNDCLASSEXW info = {};
    // GetClassInfoExW requires cbSize to be set before the call.
    info.cbSize = sizeof(info);

    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_FALSE(windowClass.IsRegistered());
    const ATOM atom = windowClass.Get();
    ASSERT_NE(0, atom);
    EXPECT_EQ(atom, windowClass.Get()) << "registered once";

    ASSERT_TRUE(GetClassInfoExW(GetProgramModule(), name.c_str(), &info));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), info.style);
    EXPECT_EQ(&TestWndProc, info.lpfnWndProc);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), info.hCursor);
    // A class brush may be a system colour number plus one; the addition keeps colour 0 from
    // looking like a null brush.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), info.hbrBackground);
    EXPECT_EQ(0, info.cbClsExtra);
    EXPECT_EQ(0, info.cbWndExtra);
    EXPECT_EQ(nullptr, info.hIcon);
    EXPECT_EQ(nullptr, info.lpszMenuName);

    TeskApplication::Shutdown();
    EXPECT_FALSE(windowClass.IsRegistered());
    EXPECT_FALSE(GetClassInfoExW(GetProgramModule(), name.c_str(), &info)) << "unregistered by the clean-up";

    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_NE(0, windowClass.Get()) << "registered again on the next use";
    EXPECT_TRUE(GetClassInfoExW(GetProgramModule(), name.c_str(), &info));
    TeskApplication::Shutdown();
    EXPECT_FALSE(GetClassInfoExW(GetProgramModule(), name.c_str(), &info));
}

TEST(FrameworkWindowClass, RegisteredMessagesAreTheSystemsNumbersForTheirNames)
{
    static FrameworkWindowMessage layout(L"__Tesk_WindowMessage_LayoutMessage");
    static FrameworkWindowMessage fakeMouseMove(L"__Tesk_WindowMessage_FakeMouseMoveMessage");
    const UINT layoutMessage = layout.Get();
    EXPECT_GE(layoutMessage, 0xC000u) << "in the range of registered messages";
    // The system returns the same number for the same name within a session, so registering it
    // directly must agree with the wrapper.
    EXPECT_EQ(RegisterWindowMessageW(L"__Tesk_WindowMessage_LayoutMessage"), layoutMessage);
    EXPECT_EQ(layoutMessage, layout.Get());
    EXPECT_NE(layoutMessage, fakeMouseMove.Get());
    EXPECT_EQ(RegisterWindowMessageW(L"__Tesk_WindowMessage_FakeMouseMoveMessage"), fakeMouseMove.Get());
}

}  // namespace
}  // namespace tesk
