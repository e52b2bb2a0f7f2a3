/*
 * Runs a child process under the Win32 debugging interface to collect the text it sends with
 * OutputDebugString. RunUnderDebugger starts the child, handles its debug events one by one and
 * resumes it after each, until it exits or the deadline passes. ReadDebugString copies each text
 * out of the child's memory while the child is stopped. MarkedStrings then reduces a finished
 * capture to what the child sent between its markers.
 */
#include "UtilLib/tests/DebuggerCapture.h"

#include "win32/UniqueHandle.h"

namespace {

// The event carries just an address inside the child, so this must run before ContinueDebugEvent
// lets the child reuse that memory.
std::wstring ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    std::wstring text;
    SIZE_T read = 0;
    if (info.fUnicode) {
        // The extra zero element guarantees a terminator, and the text is cut at the first zero. A
        // reported length of 4 for "abc" and its terminator gives 3 characters.
        std::vector<wchar_t> units(info.nDebugStringLength + 1u, L'\0');
        if (::ReadProcessMemory(
                process, info.lpDebugStringData, units.data(), info.nDebugStringLength * sizeof(wchar_t), &read))
            text.assign(units.data(), ::wcsnlen(units.data(), units.size()));
    } else {
        std::vector<char> bytes(info.nDebugStringLength + 1u, '\0');
        if (::ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), info.nDebugStringLength, &read)) {
            int length = static_cast<int>(::strnlen(bytes.data(), bytes.size()));
            text.resize(static_cast<size_t>(length));
            if (length > 0)
                ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, &text[0], length);
        }
    }
    return text;
}

}  // namespace

DebuggerCapture RunUnderDebugger(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs)
{
    DebuggerCapture capture;
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
            nullptr, &startup, &info))
        return capture;
    capture.started = true;
    win32::UniqueKernelHandle process(info.hProcess);
    win32::UniqueKernelHandle thread(info.hThread);

    // A fixed end time keeps a child that sends many events from extending its time with each one.
    ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            break;
        DEBUG_EVENT event = {};
        if (!::WaitForDebugEvent(&event, static_cast<DWORD>(deadline - now)))
            break;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handles delivered with process and DLL events. Left open,
            // they would leak and keep those files in use.
            if (event.u.CreateProcessInfo.hFile)
                ::CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                ::CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            capture.strings.push_back(ReadDebugString(process.get(), event.u.DebugString));
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The system raises a breakpoint in a new debuggee at start-up, which must be
            // continued as handled. Other exceptions go back to the child so that its own handlers
            // can run.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            // The loop is left only after ContinueDebugEvent, because the child cannot finish
            // exiting until this event is continued.
            capture.finished = true;
            capture.exitCode = event.u.ExitProcess.dwExitCode;
            break;
        default:
            break;
        }
        ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (capture.finished)
            break;
    }
    // Reached after a time-out or a failed wait. The capture keeps finished false and exitCode 0,
    // so the 99 given here is not reported.
    if (!capture.finished) {
        ::TerminateProcess(process.get(), 99);
        ::DebugActiveProcessStop(info.dwProcessId);
    }
    return capture;
}

// A marker counts only when it is the entire string. Several marked sections are joined in order,
// and a section without an end marker runs to the last string.
std::vector<std::wstring> MarkedStrings(const DebuggerCapture& capture)
{
    std::vector<std::wstring> marked;
    bool inside = false;
    for (const std::wstring& text : capture.strings) {
        if (text == L"<begin>")
            inside = true;
        else if (text == L"<end>")
            inside = false;
        else if (inside)
            marked.push_back(text);
    }
    return marked;
}
