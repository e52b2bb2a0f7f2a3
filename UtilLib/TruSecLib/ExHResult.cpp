/*
 * Turns trusec exceptions into failure HRESULTs, trying the Windows error first and the library's
 * own code last.
 */
#include "UtilLib/TruSecLib/ExHResult.h"

#include "UtilLib/TruSecLib/ex.h"

HRESULT HResultFromTrusecEx(const trusec::ex& e)
{
    // The sign decides: 5 becomes 0x80070005, while 0x80070005 itself is negative and stays
    // unchanged.
    const LONG win32 = static_cast<LONG>(e.GetErrWin32());
    if (win32 > 0)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(win32));
    if (win32 < 0)
        return static_cast<HRESULT>(win32);
    return e.GetErr() == trusec::errNoMemory ? E_OUTOFMEMORY : E_FAIL;
}

HRESULT HResultFromTrusecEx(trusec::ex* e)
{
    const trusec::ExPtr owned(e);
    return owned ? HResultFromTrusecEx(*owned) : E_FAIL;
}
