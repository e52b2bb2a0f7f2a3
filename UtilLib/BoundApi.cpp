#include "BoundApi.h"

#include "ApiBinder.h"
#include "UniqueHandle.h"

BoundApi::BoundApi(const char* exportName, const wchar_t* library) noexcept
    : export_(exportName), library_(library)
{
    ::InitializeCriticalSection(&lock_);
}

BoundApi::BoundApi(WORD ordinal, const wchar_t* library) noexcept
    : BoundApi(MAKEINTRESOURCEA(ordinal), library)
{
}

BoundApi::~BoundApi()
{
    Unload();
    ::DeleteCriticalSection(&lock_);
}

HRESULT BoundApi::Resolve(FARPROC* function)
{
    CriticalSectionLock hold(lock_);
    return ApiBinder::Instance().Resolve(L"", function, *this);
}

HRESULT BoundApi::Unload()
{
    CriticalSectionLock hold(lock_);
    return ApiBinder::Instance().Unload(*this);
}
