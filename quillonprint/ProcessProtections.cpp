#include "quillonprint/ProcessProtections.h"

#include <windows.h>

bool EnableProcessProtections()
{
    // Looked up by name: older systems lack both functions.
    HMODULE kernel = LoadLibraryW(L"kernel32.dll");
    if (!kernel)
        return false;
    using SetDepPolicyFn = BOOL(WINAPI*)(DWORD);
    using HeapSetInformationFn = BOOL(WINAPI*)(HANDLE, HEAP_INFORMATION_CLASS, void*, SIZE_T);
    bool enabled = true;
    if (auto setDep =
            reinterpret_cast<SetDepPolicyFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetProcessDEPPolicy"))))
        enabled = setDep(PROCESS_DEP_ENABLE) && enabled;
    if (auto heapSet = reinterpret_cast<HeapSetInformationFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "HeapSetInformation"))))
        enabled = heapSet(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0) && enabled;
    FreeLibrary(kernel);
    return enabled;
}
