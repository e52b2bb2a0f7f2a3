/*
 * Creates, opens and probes mutexes under one system-wide name, and waits on sets of handles.
 * Creating and opening build the name the same way, so both sides meet on the same object.
 */
#include "UtilLib/NamedObjects.h"

#include "UtilLib/OsInfo.h"
#include "win32/ErrorConversion.h"

#include <strsafe.h>

namespace utillib {

namespace {

// Includes the 7 characters of "Global\" and the terminator, so a name may have up to 1016
// characters there.
constexpr size_t kObjectNameUnits = 1024;
constexpr DWORD kMutantQueryState = 0x0001;

}  // namespace

HRESULT MakeGlobalObjectName(wchar_t* buffer, size_t capacity, const wchar_t* name)
{
    if (buffer == nullptr || name == nullptr || capacity == 0)
        return E_INVALIDARG;
    if (IsWindows2000OrLater())
        return ::StringCchPrintfW(buffer, capacity, L"Global\\%s", name);
    return ::StringCchCopyW(buffer, capacity, name);
}

win32::UniqueKernelHandle CreateNamedMutex(SECURITY_ATTRIBUTES* attributes, bool initialOwner, const wchar_t* name)
{
    wchar_t global[kObjectNameUnits];
    if (FAILED(MakeGlobalObjectName(global, kObjectNameUnits, name))) {
        ::SetLastError(ERROR_INVALID_NAME);
        return win32::UniqueKernelHandle();
    }
    return win32::UniqueKernelHandle(::CreateMutexW(attributes, initialOwner, global));
}

win32::UniqueKernelHandle OpenNamedMutex(DWORD access, bool inherit, const wchar_t* name)
{
    wchar_t global[kObjectNameUnits];
    if (FAILED(MakeGlobalObjectName(global, kObjectNameUnits, name))) {
        ::SetLastError(ERROR_INVALID_NAME);
        return win32::UniqueKernelHandle();
    }
    return win32::UniqueKernelHandle(::OpenMutexW(access, inherit, global));
}

HRESULT NamedMutexExists(const wchar_t* name)
{
    // Asks only for query access. The temporary holder is gone once the condition is evaluated, so
    // the result is a snapshot that may already be outdated.
    if (OpenNamedMutex(kMutantQueryState, false, name))
        return S_OK;
    DWORD error = ::GetLastError();
    // On Windows 9x every failure to open counts as "no such mutex".
    if (error == ERROR_FILE_NOT_FOUND || IsWindows9x())
        return S_FALSE;
    return win32::HResultFromWin32Error(error);
}

HRESULT WaitForAnyObject(DWORD count, const HANDLE* handles, DWORD* index, DWORD timeoutMs)
{
    DWORD result = ::WaitForMultipleObjects(count, handles, FALSE, timeoutMs);
    // If several handles are signalled, the lowest index is reported.
    if (result < WAIT_OBJECT_0 + count) {
        *index = result - WAIT_OBJECT_0;
        return S_OK;
    }
    if (result == WAIT_TIMEOUT)
        return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    if (result == WAIT_FAILED)
        return win32::HResultFromLastError();
    // With 3 handles, WAIT_ABANDONED_0 + 1 gives index 1. On time-out or failure the index is left
    // untouched.
    if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
        *index = result - WAIT_ABANDONED_0;
    return E_UNEXPECTED;
}

}  // namespace utillib
