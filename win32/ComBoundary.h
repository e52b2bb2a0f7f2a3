#pragma once

// A COM method is a C boundary: whatever is thrown below it becomes the
// method's HRESULT instead of leaving it.

#include <windows.h>

#include <new>

namespace win32 {

template <class Body>
HRESULT ComBoundary(Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace win32
