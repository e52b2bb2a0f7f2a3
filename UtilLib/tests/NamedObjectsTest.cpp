/*
 * Checks the helpers for named mutexes, for waiting on several handles and for security attributes
 * built from SDDL text, against real kernel objects. Names get a global prefix, so the objects are
 * visible across sessions and need names unique to this run. Several results are judged by the
 * thread's last error, so the order of calls matters: sentinel first, then the call, then the
 * check.
 */
#include "UtilLib/NamedObjects.h"
#include "UtilLib/SecurityAttributes.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <string>
#include <thread>

namespace utillib {

namespace {

// The process id keeps test programs running at the same time from meeting in each other's
// objects.
std::wstring UniqueName(const wchar_t* stem)
{
    return std::wstring(L"UtilLibTest_") + stem + L"_" + std::to_wstring(::GetCurrentProcessId());
}

}  // namespace

TEST(NamedObjects, GlobalNames)
{
    wchar_t buffer[64];
    EXPECT_EQ(S_OK, MakeGlobalObjectName(buffer, 64, L"{CD22E2E4}:Log_exe"));
    EXPECT_STREQ(L"Global\\{CD22E2E4}:Log_exe", buffer);
    // The prefix "Global\" takes 7 characters, which leaves room for the terminator alone and none
    // for the name.
    wchar_t small[8];
    EXPECT_LT(MakeGlobalObjectName(small, 8, L"TooLongForIt"), 0);
}

TEST(NamedObjects, MutexExistsWhileSomeoneHoldsIt)
{
    std::wstring name = UniqueName(L"exists");
    // The answers below come from the last error: a sentinel before each
    // call keeps a stale error from passing for this call's.
    ::SetLastError(0xDEADBEEF);
    EXPECT_EQ(S_FALSE, NamedMutexExists(name.c_str())) << "nobody created it";
    {
        win32::UniqueKernelHandle mutex = CreateNamedMutex(nullptr, true, name.c_str());
        ASSERT_TRUE(mutex);
        EXPECT_EQ(S_OK, NamedMutexExists(name.c_str()));

        // The object lives under its global name.
        win32::UniqueKernelHandle direct(::OpenMutexW(SYNCHRONIZE, FALSE, (L"Global\\" + name).c_str()));
        EXPECT_TRUE(direct);
        win32::UniqueKernelHandle opened = OpenNamedMutex(SYNCHRONIZE, false, name.c_str());
        EXPECT_TRUE(opened);

        ::SetLastError(0xDEADBEEF);
        win32::UniqueKernelHandle second = CreateNamedMutex(nullptr, false, name.c_str());
        EXPECT_TRUE(second);
        // Creating a mutex that exists still yields a valid handle. Only the last error tells the
        // two cases apart, so the helper must leave it intact on return.
        EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError());
    }
    ::SetLastError(0xDEADBEEF);
    // Leaving the block closed all the handles, and the kernel removes a named object along with
    // its last handle.
    EXPECT_EQ(S_FALSE, NamedMutexExists(name.c_str()));
    ::SetLastError(0xDEADBEEF);
    EXPECT_EQ(nullptr, OpenNamedMutex(SYNCHRONIZE, false, name.c_str()).get());
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
}

TEST(WaitForAnyObject, Results)
{
    // Both events are manual-reset, so a successful wait does not change them. Only the second
    // starts signalled, hence index 1 below.
    win32::UniqueKernelHandle first(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    win32::UniqueKernelHandle second(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HANDLE both[] = {first.get(), second.get()};
    DWORD index = 99;
    EXPECT_EQ(S_OK, WaitForAnyObject(2, both, &index, 0));
    EXPECT_EQ(1u, index);

    ::ResetEvent(second.get());
    // This is ERROR_TIMEOUT (1460, or 0x5B4) in HRESULT form.
    EXPECT_EQ(static_cast<HRESULT>(0x800705B4), WaitForAnyObject(2, both, &index, 10));

    HANDLE bad[] = {reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x7FF0))};
    ::SetLastError(0xDEADBEEF);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE), WaitForAnyObject(1, bad, &index, 0));
}

TEST(WaitForAnyObject, AbandonedMutexIsUnexpectedButOwned)
{
    win32::UniqueKernelHandle mutex(::CreateMutexW(nullptr, FALSE, nullptr));
    // The thread takes the mutex and ends without releasing it, which makes it abandoned. The join
    // ensures that this has happened before the wait below.
    std::thread([&] { ::WaitForSingleObject(mutex.get(), INFINITE); }).join();
    win32::UniqueKernelHandle other(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE handles[] = {other.get(), mutex.get()};
    DWORD index = 99;
    EXPECT_EQ(E_UNEXPECTED, WaitForAnyObject(2, handles, &index, 1000));
    EXPECT_EQ(1u, index);
    // ReleaseMutex succeeds only for the owning thread, so this proves that the wait passed
    // ownership on despite its error result.
    EXPECT_TRUE(::ReleaseMutex(mutex.get())) << "the waiter owns an abandoned mutex";
}

TEST(SecurityAttributes, FromSddl)
{
    UniqueSecurityAttributes attributes;
    // The text describes an access list with one entry: allow, inherited by child objects and
    // containers, generic all access, for everyone.
    ASSERT_EQ(S_OK, SecurityAttributesFromSddl(L"D:(A;OICI;GA;;;WD)", attributes.put()));
    ASSERT_NE(nullptr, attributes.get());
    EXPECT_EQ(sizeof(SECURITY_ATTRIBUTES), attributes.get()->nLength);
    EXPECT_FALSE(attributes.get()->bInheritHandle);
    ASSERT_NE(nullptr, attributes.get()->lpSecurityDescriptor);

    LPWSTR text = nullptr;
    ASSERT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorW(
        attributes.get()->lpSecurityDescriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    // The conversion allocates the text with LocalAlloc, so this owner is needed to free it.
    const win32::UniqueLocalMemory owned(text);
    const std::wstring dacl(text);
    EXPECT_NE(std::wstring::npos, dacl.find(L"(A;OICI;GA;;;WD)")) << dacl;

    // Objects made with them carry that descriptor.
    std::wstring name = L"UtilLibTest_sddl_" + std::to_wstring(::GetCurrentProcessId());
    win32::UniqueKernelHandle mutex = CreateNamedMutex(attributes.get(), false, name.c_str());
    EXPECT_TRUE(mutex);
}

TEST(SecurityAttributes, BadTextLeavesTheAttributesToTheCaller)
{
    // The first text is well formed but names an unknown access right. The second is not SDDL at
    // all.
    for (const wchar_t* sddl : {L"D:(A;;XX;;;WD)", L"not sddl"}) {
        SCOPED_TRACE(sddl);
        UniqueSecurityAttributes attributes;
        HRESULT hr = SecurityAttributesFromSddl(sddl, attributes.put());
        EXPECT_LT(hr, 0);
        EXPECT_EQ(HRESULT_FACILITY(hr), FACILITY_WIN32);
        // The structure is handed out even on failure, with no descriptor in it, so the caller has
        // to free it in this case too.
        ASSERT_NE(nullptr, attributes.get());
        EXPECT_EQ(nullptr, attributes.get()->lpSecurityDescriptor);
    }
    FreeSecurityAttributes(nullptr);
    EXPECT_EQ(E_POINTER, SecurityAttributesFromSddl(L"D:", nullptr));
}

}  // namespace utillib
