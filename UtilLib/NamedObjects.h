#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstddef>

namespace utillib {

// "Global\" and the name on Windows 2000 or later (one name for every
// session); the name as given on older systems.
HRESULT MakeGlobalObjectName(wchar_t* buffer, size_t capacity, const wchar_t* name);

// CreateMutexW / OpenMutexW with the global form of the name; an empty holder
// and the last error on failure. The last error of a success is kept too
// (ERROR_ALREADY_EXISTS tells that the mutex existed).
win32::UniqueKernelHandle CreateNamedMutex(SECURITY_ATTRIBUTES* attributes, bool initialOwner, const wchar_t* name);
win32::UniqueKernelHandle OpenNamedMutex(DWORD access, bool inherit, const wchar_t* name);

// S_OK when some process holds a mutex of that name, S_FALSE when none does,
// otherwise the error of opening it.
HRESULT NamedMutexExists(const wchar_t* name);

// Waits for any of the handles. S_OK with the index of the signalled one;
// HRESULT_FROM_WIN32(ERROR_TIMEOUT) on time-out; the last error when the wait
// fails; E_UNEXPECTED for an abandoned mutex, whose index is still given so
// that the caller, which now owns it, can release it.
HRESULT WaitForAnyObject(DWORD count, const HANDLE* handles, DWORD* index, DWORD timeoutMs);

}  // namespace utillib
