/*
 * Answers the utility library's questions about the product folder, the log file and the trace
 * configuration. The two functions that fill a buffer check its capacity before they write, so a
 * refusal leaves the text unchanged.
 */
#include "quillonprint/HostHooks.h"

#include <cwchar>

#include "UtilLib/RuntimeCfg.h"

HRESULT AppendProductFolder(wchar_t* folder, size_t capacity)
{
    static const wchar_t kProduct[] = L"Brevio";
    if (!folder)
        return E_POINTER;
    size_t length = wcsnlen(folder, capacity);
    // The extra 1 is for the terminator: a folder of 10 characters plus the 6 of the name needs a
    // capacity of 17. No separator is inserted between them.
    if (length + wcslen(kProduct) + 1 > capacity)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    wcscpy(folder + length, kProduct);
    return S_OK;
}

bool ShouldOpenLogFile()
{
    return true;
}

bool OverrideLogModuleName(wchar_t* baseName, size_t capacity)
{
    static const wchar_t kModuleName[] = L"BrevioPrint";
    if (!baseName || capacity < sizeof kModuleName / sizeof kModuleName[0])
        return false;
    wcscpy(baseName, kModuleName);
    return true;
}

HRESULT ApplyConfigOverrides(utillib::RuntimeCfg* /*current*/, utillib::RuntimeCfg* next)
{
    using utillib::SetSwitchValue;
    using utillib::SwitchKindInt;
    if (!next)
        return S_OK;
    utillib::Diagnostics& diagnostics = next->GetDiagnostics();
    SetSwitchValue(diagnostics, L"OutputToLog", 1, SwitchKindInt);
    SetSwitchValue(diagnostics, L"GlobalTrace", 3, SwitchKindInt);
    SetSwitchValue(diagnostics, L"QuillonPrintTrace", 3, SwitchKindInt);
    return S_OK;
}
