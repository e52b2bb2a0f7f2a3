/*
 * Switches on two process-wide protections, each looked up at run time and applied independently
 * of the other.
 */
#include "quillonprint/ProcessProtections.h"

#include <windows.h>

#include "win32/ProcAddress.h"
#include "win32/UniqueHandle.h"

bool EnableProcessProtections()
{
    // Looked up by name: older systems lack both functions.
    win32::UniqueModule kernel(LoadLibraryW(L"kernel32.dll"));
    if (!kernel)
        return false;
    using SetDepPolicyFn = BOOL(WINAPI*)(DWORD);
    using HeapSetInformationFn = BOOL(WINAPI*)(HANDLE, HEAP_INFORMATION_CLASS, void*, SIZE_T);
    // A missing function leaves this true; only a failed call clears it. The call stands left of
    // &&, so it runs even after an earlier failure.
    bool enabled = true;
    if (auto setDep = win32::GetProcAddressAs<SetDepPolicyFn>(kernel.get(), "SetProcessDEPPolicy"))
        enabled = setDep(PROCESS_DEP_ENABLE) && enabled;
    if (auto heapSet = win32::GetProcAddressAs<HeapSetInformationFn>(kernel.get(), "HeapSetInformation"))
        enabled = heapSet(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0) && enabled;
    return enabled;
}
