/*
 * Keeps one instance per logon session and lets a later start end the running one. The two jobs
 * use different marks: IsAnotherInstanceRunning relies on a mutex whose name carries the logon
 * session's id, while ShutDownOtherInstance goes from the listener window to its process. Ending
 * moves from mild to hard, with a posted WM_CLOSE, a wait of up to 30 seconds and then
 * termination, and nothing is sent before the target proves to run this same program.
 */
#include "quillonprint/SingleInstance.h"

#include <windows.h>

#include <memory>

#include "quillonprint/ListenerWindow.h"
#include "quillonprint/QuillonPrintTrace.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/base/WideString.h"
#include "win32/UniqueHandle.h"

namespace {

constexpr DWORD kCloseWaitMs = 30000;
constexpr DWORD kTerminateWaitMs = 1000;

// Held until the process ends: the mutex marks this logon session as served.
HANDLE g_instanceMutex = nullptr;

bool ReadLogonSessionId(LUID& id)
{
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken))
        return false;
    win32::UniqueKernelHandle token(rawToken);
    DWORD size = 0;
    // The first call passes no buffer, to learn the size, so it has to fail with
    // ERROR_INSUFFICIENT_BUFFER; with another outcome the size means nothing.
    if (GetTokenInformation(token.get(), TokenStatistics, nullptr, 0, &size) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER || size < sizeof(TOKEN_STATISTICS))
        return false;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
    if (!buffer || !GetTokenInformation(token.get(), TokenStatistics, buffer.get(), size, &size))
        return false;
    id = reinterpret_cast<const TOKEN_STATISTICS*>(buffer.get())->AuthenticationId;
    return true;
}

// Only a process running this same program may be closed or terminated.
bool IsSameProgram(HANDLE process)
{
    wchar_t ours[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, ours, MAX_PATH) == 0)
        return false;
    wchar_t theirs[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process, 0, theirs, &length))
        return false;
    return tesk::StrEqualsNoCase(ours, theirs);
}

}  // namespace

bool BuildInstanceMutexName(tesk::WideString& name)
{
    LUID id;
    if (!ReadLogonSessionId(id))
        return false;
    wchar_t suffix[32];
    // A dash and sixteen hex digits, 17 characters: high part 0 and low part 0x3e7 give
    // "-00000000000003e7". _snwprintf adds no terminator when it fills its count, so the last
    // element is set by hand.
    _snwprintf(suffix, 31, L"-%08x%08x", static_cast<unsigned>(id.HighPart), static_cast<unsigned>(id.LowPart));
    suffix[31] = L'\0';
    return name.Assign(L"DetectWhetherQuillonPrintIsAlreadyRunning", -1) && name.Append(suffix, -1);
}

bool IsAnotherInstanceRunning()
{
    tesk::WideString name;
    if (!BuildInstanceMutexName(name))
        return false;
    win32::UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, name.CStr()));
    // Read before another API call can replace it: an existing mutex still yields a handle, and
    // ERROR_ALREADY_EXISTS is what tells it apart from a new one.
    DWORD error = GetLastError();
    const bool created = static_cast<bool>(mutex);
    if (mutex && !g_instanceMutex)
        g_instanceMutex = mutex.release();
    // No handle at all, for instance when access is denied, counts as another instance too. Since
    // the mutex stays held, a second call in this process would find its own and return true.
    if (!created || error != ERROR_SUCCESS) {
        QP_TRACE_INFO(L"QuillonPrint : Another running instance found.\r\n");
        return true;
    }
    return false;
}

bool ShutDownOtherInstance()
{
    HWND window = FindWindowW(kListenerWindowClass, nullptr);
    if (!window)
        return true;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    QP_TRACE_INFO(L"QuillonPrint : Shutting down other instance.\r\n");

    // Held to the end of the function so that the process id cannot be reused, and the terminator
    // opened below reaches the same process.
    win32::UniqueKernelHandle process(
        OpenProcess(SYNCHRONIZE | READ_CONTROL | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process || !IsSameProgram(process.get()))
        return false;
    if (!PostMessageW(window, WM_CLOSE, 0, 0))
        return false;
    if (WaitForSingleObject(process.get(), kCloseWaitMs) == WAIT_OBJECT_0)
        return true;

    QP_TRACE_ERROR(L"QuillonPrint : Other instance would not shut down.\r\n");
    win32::UniqueKernelHandle terminator(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    if (terminator)
        TerminateProcess(terminator.get(), 0);
    terminator.reset();
    return WaitForSingleObject(process.get(), kTerminateWaitMs) == WAIT_OBJECT_0;
}
