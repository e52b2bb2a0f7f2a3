/*
 * Ties the life of a run-time bound function to a C++ object. Construction stores the two name
 * pointers without copying the strings, which must therefore outlive the object; Resolve and
 * Unload hand the work to ApiBinder, which updates this object's fields. Both take the object's
 * lock first, and ApiBinder enters it again on the same thread, which a critical section allows.
 */
#include "UtilLib/BoundApi.h"

#include "UtilLib/ApiBinder.h"
#include "UtilLib/ExceptionBoundary.h"
#include "win32/CriticalSectionLock.h"

#include <cstddef>

namespace utillib {

BoundApi::BoundApi(const char* exportName, const wchar_t* library) noexcept : export_(exportName), library_(library)
{
    static_assert(offsetof(BoundApi, function_) == sizeof(CRITICAL_SECTION), "function follows the lock");
    static_assert(offsetof(BoundApi, module_) == sizeof(CRITICAL_SECTION) + 3 * sizeof(void*), "module");
    static_assert(offsetof(BoundApi, state_) == sizeof(CRITICAL_SECTION) + 4 * sizeof(void*), "state");
    // 24 bytes of lock, four 4-byte pointers and the 4-byte state: 24 + 16 + 4 = 44.
    static_assert(sizeof(void*) != 4 || sizeof(BoundApi) == 44, "32-bit object size");
    ::InitializeCriticalSection(&lock_);
}

BoundApi::BoundApi(WORD ordinal, const wchar_t* library) noexcept : BoundApi(MAKEINTRESOURCEA(ordinal), library) {}

BoundApi::~BoundApi()
{
    // Takes lock_, so it has to run before the lock is deleted.
    Unload();
    ::DeleteCriticalSection(&lock_);
}

// Bound functions are resolved from trace calls and unloaded by destructors
// at exit: a failure, even to allocate, is answered as an HRESULT.
HRESULT BoundApi::Resolve(FARPROC* function) noexcept
{
    try {
        win32::CriticalSectionLock hold(lock_);
        return ApiBinder::Instance().Resolve(L"", function, *this);
    } catch (...) {
        if (function != nullptr)
            *function = nullptr;
        return HResultFromCaughtException();
    }
}

HRESULT BoundApi::Unload() noexcept
{
    try {
        win32::CriticalSectionLock hold(lock_);
        return ApiBinder::Instance().Unload(*this);
    } catch (...) {
        return HResultFromCaughtException();
    }
}

}  // namespace utillib
