#pragma once

#include <windows.h>

namespace trusec {
class ex;
}

// Callers outside trusec report failures as HRESULTs. A Windows error becomes
// HRESULT_FROM_WIN32 (one that already is an HRESULT passes through); an
// exception without one still maps to a failure: E_OUTOFMEMORY for errNoMemory,
// E_FAIL otherwise. It never answers S_OK.
HRESULT HResultFromTrusecEx(const trusec::ex& e);

// Takes ownership of a caught exception: converts it and deletes it.
HRESULT HResultFromTrusecEx(trusec::ex* e);
