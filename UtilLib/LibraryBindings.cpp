/*
 * Defines the shared BoundApi objects, each holding an export name or ordinal and the DLL to find
 * it in. The compiler can't check these strings, so a misspelt one shows up only at run time, as a
 * function that is not found. The objects have no init priority and are therefore constructed
 * after the configuration, the core switches and the trace log; code that runs while those are
 * being built must not use them. A new binding needs a definition here and a matching extern
 * declaration in the header.
 */
#include "UtilLib/LibraryBindings.h"

namespace utillib {

namespace LibraryBindings {

// "advapi32.dll"
BoundApi Advapi32_InitiateSystemShutdownW("InitiateSystemShutdownW", L"advapi32.dll");
// This and the next two are the usual steps for enabling a privilege, such as the one a shutdown
// request needs: open the process token, look up the privilege's identifier, then adjust the
// token.
BoundApi Advapi32_OpenProcessToken("OpenProcessToken", L"advapi32.dll");
BoundApi Advapi32_LookupPrivilegeValueW("LookupPrivilegeValueW", L"advapi32.dll");
BoundApi Advapi32_AdjustTokenPrivileges("AdjustTokenPrivileges", L"advapi32.dll");

// "Advapi32.dll"
BoundApi Advapi32_NotifyServiceStatusChange("NotifyServiceStatusChange", L"Advapi32.dll");

// "dbghelp.dll"
BoundApi DbgHelp_ImageDirectoryEntryToData("ImageDirectoryEntryToData", L"dbghelp.dll");
// Older copies of dbghelp.dll lack this export, so a caller must be ready to go on without a dump.
BoundApi DbgHelp_MiniDumpWriteDump("MiniDumpWriteDump", L"dbghelp.dll");

// "kernel32.dll"
BoundApi Kernel32_GetComputerNameExW("GetComputerNameExW", L"kernel32.dll");
// Export names are written out in full because the A/W macros of the Windows headers don't reach
// inside a string.
BoundApi Kernel32_GetConsoleWindow("GetConsoleWindow", L"kernel32.dll");
BoundApi Kernel32_ReadDirectoryChangesW("ReadDirectoryChangesW", L"kernel32.dll");
// The name without a suffix is the ANSI export and works on PROCESSENTRY32 with char names; the W
// export needs PROCESSENTRY32W. The two structures differ in size, so an entry must match the
// function that fills it.
BoundApi Kernel32_Process32First("Process32First", L"kernel32.dll");
BoundApi Kernel32_Process32FirstW("Process32FirstW", L"kernel32.dll");
BoundApi Kernel32_Process32Next("Process32Next", L"kernel32.dll");
BoundApi Kernel32_Process32NextW("Process32NextW", L"kernel32.dll");
// Exported by Windows 9x only; on the NT family this stays unresolved.
BoundApi Kernel32_RegisterServiceProcess("RegisterServiceProcess", L"kernel32.dll");
BoundApi Kernel32_CreateToolhelp32Snapshot("CreateToolhelp32Snapshot", L"kernel32.dll");
// Only the ANSI forms of the module walk are bound, so module names and paths come back as char
// strings.
BoundApi Kernel32_Module32First("Module32First", L"kernel32.dll");
BoundApi Kernel32_Module32Next("Module32Next", L"kernel32.dll");
// Job objects came with Windows 2000 and IsProcessInJob with Windows XP, so finding one of these
// four doesn't prove that the others exist.
BoundApi Kernel32_QueryInformationJobObject("QueryInformationJobObject", L"kernel32.dll");
BoundApi Kernel32_AssignProcessToJobObject("AssignProcessToJobObject", L"kernel32.dll");
BoundApi Kernel32_IsProcessInJob("IsProcessInJob", L"kernel32.dll");
BoundApi Kernel32_CreateJobObjectW("CreateJobObjectW", L"kernel32.dll");

// "user32.dll"
BoundApi User32_AllowSetForegroundWindow("AllowSetForegroundWindow", L"user32.dll");
BoundApi User32_GetShellWindow("GetShellWindow", L"user32.dll");
BoundApi User32_GetLastInputInfo("GetLastInputInfo", L"user32.dll");
// Present from Windows Vista on, where messages from less privileged processes are filtered.
BoundApi User32_ChangeWindowMessageFilter("ChangeWindowMessageFilter", L"user32.dll");

// "shell32.dll"
BoundApi Shell32_Ordinal2(WORD {2}, L"shell32.dll");
// These four are found by export ordinal instead of by name. Brace initialization makes the
// compiler reject a constant that doesn't fit in a WORD.
BoundApi Shell32_Ordinal4(WORD {4}, L"shell32.dll");
BoundApi Shell32_Ordinal644(WORD {644}, L"shell32.dll");
BoundApi Shell32_Ordinal645(WORD {645}, L"shell32.dll");

// "winspool.drv"
BoundApi WinSpool_FindFirstPrinterChangeNotification("FindFirstPrinterChangeNotification", L"winspool.drv");
// The DLL name ends in ".drv", so the extension has to be spelled out; the loader would add ".dll"
// to a bare name.
BoundApi WinSpool_FindNextPrinterChangeNotification("FindNextPrinterChangeNotification", L"winspool.drv");
BoundApi WinSpool_FreePrinterNotifyInfo("FreePrinterNotifyInfo", L"winspool.drv");
BoundApi WinSpool_FindClosePrinterChangeNotification("FindClosePrinterChangeNotification", L"winspool.drv");

// "psapi.dll"
BoundApi Psapi_EnumProcessModules("EnumProcessModules", L"psapi.dll");
BoundApi Psapi_GetModuleFileNameExW("GetModuleFileNameExW", L"psapi.dll");

// "ole32.dll"
BoundApi Ole32_CoFreeUnusedLibrariesEx("CoFreeUnusedLibrariesEx", L"ole32.dll");

// "rasapi32.dll"
BoundApi RasApi32_RasGetCredentialsW("RasGetCredentialsW", L"rasapi32.dll");

// "Rpcrt4.dll"
BoundApi Rpcrt4_RpcCancelThreadEx("RpcCancelThreadEx", L"Rpcrt4.dll");

// "Wtsapi32.dll"
BoundApi WtsApi32_WTSRegisterSessionNotification("WTSRegisterSessionNotification", L"Wtsapi32.dll");
BoundApi WtsApi32_WTSUnRegisterSessionNotification("WTSUnRegisterSessionNotification", L"Wtsapi32.dll");

// "winhttp5.dll"
BoundApi WinHttp5_WinHttpOpen("WinHttpOpen", L"winhttp5.dll");
// The winhttp5.dll and winhttp.dll groups bind the same twelve exports from two different DLLs.
// Keep them in step, so that a caller can choose either group and find the same functions in it.
BoundApi WinHttp5_WinHttpCloseHandle("WinHttpCloseHandle", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpConnect("WinHttpConnect", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpCrackUrl("WinHttpCrackUrl", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpOpenRequest("WinHttpOpenRequest", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpSendRequest("WinHttpSendRequest", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpReceiveResponse("WinHttpReceiveResponse", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpReadData("WinHttpReadData", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpQueryDataAvailable("WinHttpQueryDataAvailable", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpSetOption("WinHttpSetOption", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpAddRequestHeaders("WinHttpAddRequestHeaders", L"winhttp5.dll");
BoundApi WinHttp5_WinHttpQueryHeaders("WinHttpQueryHeaders", L"winhttp5.dll");

// "winhttp.dll"
BoundApi WinHttp_WinHttpOpen("WinHttpOpen", L"winhttp.dll");
BoundApi WinHttp_WinHttpCloseHandle("WinHttpCloseHandle", L"winhttp.dll");
BoundApi WinHttp_WinHttpConnect("WinHttpConnect", L"winhttp.dll");
BoundApi WinHttp_WinHttpCrackUrl("WinHttpCrackUrl", L"winhttp.dll");
BoundApi WinHttp_WinHttpOpenRequest("WinHttpOpenRequest", L"winhttp.dll");
BoundApi WinHttp_WinHttpSendRequest("WinHttpSendRequest", L"winhttp.dll");
BoundApi WinHttp_WinHttpReceiveResponse("WinHttpReceiveResponse", L"winhttp.dll");
BoundApi WinHttp_WinHttpReadData("WinHttpReadData", L"winhttp.dll");
BoundApi WinHttp_WinHttpQueryDataAvailable("WinHttpQueryDataAvailable", L"winhttp.dll");
BoundApi WinHttp_WinHttpSetOption("WinHttpSetOption", L"winhttp.dll");
BoundApi WinHttp_WinHttpAddRequestHeaders("WinHttpAddRequestHeaders", L"winhttp.dll");
BoundApi WinHttp_WinHttpQueryHeaders("WinHttpQueryHeaders", L"winhttp.dll");

// "netapi32.dll"
BoundApi NetApi32_NetServerGetInfo("NetServerGetInfo", L"netapi32.dll");
// The NT family's network management functions, which take wide strings. Some names, such as
// NetShareEnum, appear again under svrapi.dll, and only the prefix of the object tells them apart.
BoundApi NetApi32_NetServerSetInfo("NetServerSetInfo", L"netapi32.dll");
BoundApi NetApi32_NetShareGetInfo("NetShareGetInfo", L"netapi32.dll");
BoundApi NetApi32_NetShareEnum("NetShareEnum", L"netapi32.dll");
BoundApi NetApi32_NetShareSetInfo("NetShareSetInfo", L"netapi32.dll");
BoundApi NetApi32_NetShareAdd("NetShareAdd", L"netapi32.dll");
BoundApi NetApi32_NetShareDel("NetShareDel", L"netapi32.dll");
BoundApi NetApi32_NetUseAdd("NetUseAdd", L"netapi32.dll");
BoundApi NetApi32_NetApiBufferFree("NetApiBufferFree", L"netapi32.dll");
BoundApi NetApi32_NetWkstaGetInfo("NetWkstaGetInfo", L"netapi32.dll");
BoundApi NetApi32_NetUserModalsGet("NetUserModalsGet", L"netapi32.dll");
BoundApi NetApi32_NetUserGetLocalGroups("NetUserGetLocalGroups", L"netapi32.dll");
BoundApi NetApi32_NetUserGetGroups("NetUserGetGroups", L"netapi32.dll");
BoundApi NetApi32_NetGroupGetUsers("NetGroupGetUsers", L"netapi32.dll");
BoundApi NetApi32_NetLocalGroupGetMembers("NetLocalGroupGetMembers", L"netapi32.dll");

// "svrapi.dll"
BoundApi SvrApi_NetSecurityGetInfo("NetSecurityGetInfo", L"svrapi.dll");
// svrapi.dll is the Windows 9x counterpart of netapi32.dll. Its functions share names with the NT
// ones but take ANSI strings and different parameters.
BoundApi SvrApi_NetServerGetInfo("NetServerGetInfo", L"svrapi.dll");
BoundApi SvrApi_NetShareGetInfo("NetShareGetInfo", L"svrapi.dll");
BoundApi SvrApi_NetShareEnum("NetShareEnum", L"svrapi.dll");
BoundApi SvrApi_NetShareSetInfo("NetShareSetInfo", L"svrapi.dll");
BoundApi SvrApi_NetShareAdd("NetShareAdd", L"svrapi.dll");
BoundApi SvrApi_NetShareDel("NetShareDel", L"svrapi.dll");
BoundApi SvrApi_NetAccessGetInfo("NetAccessGetInfo", L"svrapi.dll");
BoundApi SvrApi_NetAccessSetInfo("NetAccessSetInfo", L"svrapi.dll");
BoundApi SvrApi_NetAccessAdd("NetAccessAdd", L"svrapi.dll");
BoundApi SvrApi_NetAccessCheck("NetAccessCheck", L"svrapi.dll");
BoundApi SvrApi_NetAccessDel("NetAccessDel", L"svrapi.dll");

// "mpr.dll"
BoundApi Mpr_WNetCancelConnectionW("WNetCancelConnectionW", L"mpr.dll");
// The only function here bound in both a W and an explicit A form; the A form takes a char name.
BoundApi Mpr_WNetCancelConnectionA("WNetCancelConnectionA", L"mpr.dll");

}  // namespace LibraryBindings

}  // namespace utillib
