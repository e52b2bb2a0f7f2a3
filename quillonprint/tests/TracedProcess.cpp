/*
 * Runs a program under the Win32 debugging interface and collects the text it sends with
 * OutputDebugString. Start launches a thread that creates the process and then handles its debug
 * events until the exit event, while Start waits just long enough to learn whether the creation
 * worked. The trace is shared between that thread and its readers under a lock; the process handle
 * is written before the started event is set and needs none.
 */
#include "quillonprint/tests/TracedProcess.h"

namespace {

std::wstring ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    size_t units = info.nDebugStringLength;
    if (units == 0 || units > 65536)
        return std::wstring();
    if (info.fUnicode) {
        std::wstring text(units, L'\0');
        SIZE_T read = 0;
        ReadProcessMemory(process, info.lpDebugStringData, &text[0], units * sizeof(wchar_t), &read);
        text.resize(read / sizeof(wchar_t));
        // Cutting at the first terminator keeps a null that was read along with the text from
        // landing inside the joined trace.
        return std::wstring(text.c_str());
    }
    std::string narrow(units, '\0');
    SIZE_T read = 0;
    ReadProcessMemory(process, info.lpDebugStringData, &narrow[0], units, &read);
    narrow.resize(read);
    narrow = narrow.c_str();
    std::wstring text(narrow.size(), L'\0');
    // The text is in the ANSI code page and never needs more UTF-16 units than it has bytes, so
    // the byte count is a large enough buffer.
    int converted = MultiByteToWideChar(
        CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), &text[0], static_cast<int>(text.size()));
    text.resize(converted > 0 ? converted : 0);
    return text;
}

}  // namespace

std::unique_ptr<TracedProcess> TracedProcess::Start(
    const std::wstring& exe, const std::wstring& commandLine, const std::wstring& folder)
{
    std::unique_ptr<TracedProcess> traced(new TracedProcess());
    traced->started_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The debugger's calls must all come from the thread that created the process.
    traced->thread_ = std::thread(&TracedProcess::DebugLoop, traced.get(), exe, commandLine, folder);
    // Set on failure too, so this wait ends either way. On failure the destructor joins the
    // finished thread and closes the event.
    WaitForSingleObject(traced->started_, INFINITE);
    if (!traced->process_)
        return nullptr;
    return traced;
}

TracedProcess::~TracedProcess()
{
    // Kill before joining: the debug loop ends at the exit event, so joining first would block for
    // as long as the program runs. The process handle is closed after the join because the loop
    // reads memory through it.
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
    }
    if (thread_.joinable())
        thread_.join();
    if (process_)
        CloseHandle(process_);
    if (started_)
        CloseHandle(started_);
}

std::wstring TracedProcess::Trace() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return trace_;
}

void TracedProcess::Append(const std::wstring& text)
{
    std::lock_guard<std::mutex> hold(lock_);
    trace_ += text;
}

void TracedProcess::DebugLoop(std::wstring exe, std::wstring commandLine, std::wstring folder)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line buffer, hence the thread's own modifiable
    // copy.
    BOOL created = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
        nullptr, folder.c_str(), &startup, &info);
    if (created) {
        CloseHandle(info.hThread);
        process_ = info.hProcess;
    }
    SetEvent(started_);
    if (!created)
        return;

    for (;;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, INFINITE))
            break;
        DWORD continueStatus = DBG_CONTINUE;
        bool ended = false;
        switch (event.dwDebugEventCode) {
        case EXCEPTION_DEBUG_EVENT:
            // The program's own exceptions go back to it; only the loader's breakpoint is ours.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            Append(ReadDebugString(process_, event.u.DebugString));
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handles delivered with this event and with DLL loads;
            // left open, they would leak and keep the files in use.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            ended = true;
            break;
        default:
            break;
        }
        // The program stays suspended until this call, so its debug string had to be read before.
        // The exit event must be continued as well, or the process could not finish ending.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
        if (ended)
            break;
    }
}
