/*
 * Rethrows the exception being handled inside its own try block, so that one list of handlers can
 * turn its type into an HRESULT.
 */
#include "UtilLib/ExceptionBoundary.h"

#include "UtilLib/TruSecLib/ExHResult.h"
#include "UtilLib/TruSecLib/ex.h"

#include <new>

namespace utillib {

HRESULT HResultFromCaughtException() noexcept
{
    try {
        throw;
    } catch (trusec::ex* e) {
        return HResultFromTrusecEx(e);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace utillib
