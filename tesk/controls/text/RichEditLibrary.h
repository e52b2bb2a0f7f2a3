#pragma once

// The platform side of the rich text formatter: creating the system's
// windowless text services and the test of the loaded rich edit library's
// version. Both sit behind replaceable functions so that tests can reach the
// paths where the library or the call is missing.

#include "tesk/controls/text/TextServicesInterfaces.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

// CreateTextServices of riched20.dll, loaded on first use; E_NOTIMPL when the
// library or its export is missing.
HRESULT CreateRichEditTextServices(IUnknown* outer, ITextHost* host, IUnknown** services);

// Loads riched20.dll for the rest of the process, which registers the window
// class "RichEdit20W"; false when the library is missing.
bool LoadRichEditWindowClass();

// True when msftedit.dll is loaded, or the loaded riched20.dll's file version
// passes IsRichEditFileVersionUsable; false when anything cannot be read.
// Evaluated once per process; the result is kept.
bool IsRichEditVersionUsable();
// The file version compared as a pair: later than 5.0.
bool IsRichEditFileVersionUsable(uint16_t major, uint16_t minor);

// Test seams: a replacement for CreateTextServices (null: the system's), a
// fixed answer of the version test (-1: ask the system again, 0 false,
// 1 true). Both return the previous setting.
CreateTextServicesFunction SetCreateTextServicesForTesting(CreateTextServicesFunction function);
int32_t SetRichEditVersionUsableForTesting(int32_t usable);

}  // namespace tesk
