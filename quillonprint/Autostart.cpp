/*
 * Puts the running program into the machine-wide Run key and takes it out again. Both changes
 * first ask IsAutostartSet, which compares the stored text with the quoted path of the current
 * module. A matching value is therefore not rewritten, while one naming another path is replaced
 * by EnsureAutostart but left in place by RemoveAutostart.
 */
#include "quillonprint/Autostart.h"

#include <windows.h>

#include "quillonprint/QuillonPrintTrace.h"
#include "tesk/base/RegistryKey.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/base/WideString.h"

using tesk::DeleteRegistryValue;
using tesk::ReadRegistryString;
using tesk::StrEqualsNoCase;
using tesk::WideString;
using tesk::WriteRegistryString;

bool BuildQuotedModulePath(WideString& path)
{
    wchar_t module[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length == 0)
        return false;
    return path.Assign(L"\"", 1) && path.Append(module, static_cast<int32_t>(length)) && path.Append(L"\"", 1);
}

bool IsAutostartSet()
{
    WideString stored;
    ReadRegistryString(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValue, stored);  // missing reads as empty
    WideString ours;
    // Without our own path nothing can be compared, so the answer is no and RemoveAutostart
    // deletes nothing.
    if (!BuildQuotedModulePath(ours))
        return false;
    return StrEqualsNoCase(stored.CStr(), ours.CStr());
}

void EnsureAutostart()
{
    QP_TRACE_INFO(L"QuillonPrint : set ourselves to launch on startup.\r\n");
    if (IsAutostartSet())
        return;
    WideString ours;
    if (BuildQuotedModulePath(ours))
        WriteRegistryString(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValue, ours.CStr());
}

void RemoveAutostart()
{
    QP_TRACE_INFO(L"QuillonPrint : set ourselves to not launch on startup.\r\n");
    if (IsAutostartSet())
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValue);
}
