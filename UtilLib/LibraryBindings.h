/*
 * Gives the library's modules one shared set of run-time bound Windows functions, so that the
 * program doesn't need these exports to exist in order to load. Every object has the same type,
 * BoundApi, whatever function it stands for, so the declaration says nothing about parameters; the
 * caller has to use the signature and calling convention of the real export. The prefix names the
 * DLL, which matters where two DLLs export the same name.
 */
#pragma once

#include "UtilLib/BoundApi.h"

namespace utillib {

// Windows functions that the library's modules bind at run time, one object
// per (library, export). They bind on their first Resolve; a function that is
// missing on this system stays null. ReportEventW is resolved by the trace
// records' event-log output through an object of its own.

namespace LibraryBindings {

// "advapi32.dll"
extern BoundApi Advapi32_InitiateSystemShutdownW;
extern BoundApi Advapi32_OpenProcessToken;
extern BoundApi Advapi32_LookupPrivilegeValueW;
// A successful return doesn't prove that the privilege was enabled; the last error is
// ERROR_NOT_ALL_ASSIGNED when the token doesn't hold it.
extern BoundApi Advapi32_AdjustTokenPrivileges;

// "Advapi32.dll"
extern BoundApi Advapi32_NotifyServiceStatusChange;

// "dbghelp.dll"
extern BoundApi DbgHelp_ImageDirectoryEntryToData;
extern BoundApi DbgHelp_MiniDumpWriteDump;

// "kernel32.dll"
extern BoundApi Kernel32_GetComputerNameExW;
extern BoundApi Kernel32_GetConsoleWindow;
extern BoundApi Kernel32_ReadDirectoryChangesW;
extern BoundApi Kernel32_Process32First;
extern BoundApi Kernel32_Process32FirstW;
extern BoundApi Kernel32_Process32Next;
extern BoundApi Kernel32_Process32NextW;
extern BoundApi Kernel32_RegisterServiceProcess;
// Supplies the snapshot handle that the process and module walks above and below read from; the
// caller closes it with CloseHandle.
extern BoundApi Kernel32_CreateToolhelp32Snapshot;
extern BoundApi Kernel32_Module32First;
extern BoundApi Kernel32_Module32Next;
extern BoundApi Kernel32_QueryInformationJobObject;
// A process put into a job can't be taken out again, so test for an existing job first where that
// matters.
extern BoundApi Kernel32_AssignProcessToJobObject;
extern BoundApi Kernel32_IsProcessInJob;
extern BoundApi Kernel32_CreateJobObjectW;

// "user32.dll"
extern BoundApi User32_AllowSetForegroundWindow;
extern BoundApi User32_GetShellWindow;
extern BoundApi User32_GetLastInputInfo;
extern BoundApi User32_ChangeWindowMessageFilter;

// "shell32.dll"
extern BoundApi Shell32_Ordinal2;
extern BoundApi Shell32_Ordinal4;
extern BoundApi Shell32_Ordinal644;
extern BoundApi Shell32_Ordinal645;

// "winspool.drv"
extern BoundApi WinSpool_FindFirstPrinterChangeNotification;
extern BoundApi WinSpool_FindNextPrinterChangeNotification;
// Frees the notification data that FindNextPrinterChangeNotification hands out; the change handle
// itself is closed by the function below.
extern BoundApi WinSpool_FreePrinterNotifyInfo;
extern BoundApi WinSpool_FindClosePrinterChangeNotification;

// "psapi.dll"
extern BoundApi Psapi_EnumProcessModules;
extern BoundApi Psapi_GetModuleFileNameExW;

// "ole32.dll"
extern BoundApi Ole32_CoFreeUnusedLibrariesEx;

// "rasapi32.dll"
extern BoundApi RasApi32_RasGetCredentialsW;

// "Rpcrt4.dll"
extern BoundApi Rpcrt4_RpcCancelThreadEx;

// "Wtsapi32.dll"
extern BoundApi WtsApi32_WTSRegisterSessionNotification;
// Undoes one registration for a window; call it before the window is destroyed.
extern BoundApi WtsApi32_WTSUnRegisterSessionNotification;

// "winhttp5.dll"
extern BoundApi WinHttp5_WinHttpOpen;
// Closes session, connection and request handles alike. A handle belongs to the DLL that made it,
// so never pass one from this group to the winhttp.dll group.
extern BoundApi WinHttp5_WinHttpCloseHandle;
extern BoundApi WinHttp5_WinHttpConnect;
extern BoundApi WinHttp5_WinHttpCrackUrl;
extern BoundApi WinHttp5_WinHttpOpenRequest;
extern BoundApi WinHttp5_WinHttpSendRequest;
extern BoundApi WinHttp5_WinHttpReceiveResponse;
extern BoundApi WinHttp5_WinHttpReadData;
extern BoundApi WinHttp5_WinHttpQueryDataAvailable;
extern BoundApi WinHttp5_WinHttpSetOption;
extern BoundApi WinHttp5_WinHttpAddRequestHeaders;
extern BoundApi WinHttp5_WinHttpQueryHeaders;

// "winhttp.dll"
extern BoundApi WinHttp_WinHttpOpen;
extern BoundApi WinHttp_WinHttpCloseHandle;
extern BoundApi WinHttp_WinHttpConnect;
extern BoundApi WinHttp_WinHttpCrackUrl;
extern BoundApi WinHttp_WinHttpOpenRequest;
extern BoundApi WinHttp_WinHttpSendRequest;
extern BoundApi WinHttp_WinHttpReceiveResponse;
extern BoundApi WinHttp_WinHttpReadData;
extern BoundApi WinHttp_WinHttpQueryDataAvailable;
extern BoundApi WinHttp_WinHttpSetOption;
extern BoundApi WinHttp_WinHttpAddRequestHeaders;
extern BoundApi WinHttp_WinHttpQueryHeaders;

// "netapi32.dll"
extern BoundApi NetApi32_NetServerGetInfo;
extern BoundApi NetApi32_NetServerSetInfo;
extern BoundApi NetApi32_NetShareGetInfo;
extern BoundApi NetApi32_NetShareEnum;
extern BoundApi NetApi32_NetShareSetInfo;
extern BoundApi NetApi32_NetShareAdd;
extern BoundApi NetApi32_NetShareDel;
extern BoundApi NetApi32_NetUseAdd;
// Releases the buffers that the NetApi32 query and enumeration functions allocate for the caller.
// The svrapi.dll functions fill a buffer that the caller supplies, so it has no place there.
extern BoundApi NetApi32_NetApiBufferFree;
extern BoundApi NetApi32_NetWkstaGetInfo;
extern BoundApi NetApi32_NetUserModalsGet;
extern BoundApi NetApi32_NetUserGetLocalGroups;
extern BoundApi NetApi32_NetUserGetGroups;
extern BoundApi NetApi32_NetGroupGetUsers;
extern BoundApi NetApi32_NetLocalGroupGetMembers;

// "svrapi.dll"
extern BoundApi SvrApi_NetSecurityGetInfo;
// Not interchangeable with the NetApi32 object of the same export name: the parameter lists
// differ, and a call through the wrong signature corrupts the stack or the data.
extern BoundApi SvrApi_NetServerGetInfo;
extern BoundApi SvrApi_NetShareGetInfo;
extern BoundApi SvrApi_NetShareEnum;
extern BoundApi SvrApi_NetShareSetInfo;
extern BoundApi SvrApi_NetShareAdd;
extern BoundApi SvrApi_NetShareDel;
extern BoundApi SvrApi_NetAccessGetInfo;
extern BoundApi SvrApi_NetAccessSetInfo;
extern BoundApi SvrApi_NetAccessAdd;
extern BoundApi SvrApi_NetAccessCheck;
extern BoundApi SvrApi_NetAccessDel;

// "mpr.dll"
extern BoundApi Mpr_WNetCancelConnectionW;
extern BoundApi Mpr_WNetCancelConnectionA;

}  // namespace LibraryBindings

}  // namespace utillib
