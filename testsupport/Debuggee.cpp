/*
 * Runs a program under the Windows debugger interface to collect its debug strings and exit code.
 * A worker thread creates the process and handles its events, since Windows delivers them only to
 * the thread that started the debugging. Callers on other threads read the results or wait for
 * them; one mutex guards the shared state and one condition variable announces changes. The
 * constructor returns once the start has succeeded, failed or taken too long, and the destructor
 * ends the program and joins the thread.
 */
#include "testsupport/Debuggee.h"

#include "testsupport/Files.h"

#include <algorithm>
#include <chrono>

namespace testsupport {

namespace {

// CreateProcess returns in moments; this only bounds a broken system.
constexpr DWORD kStartLimitMs = 60000;
// How long an ended program may take to report its end before the debugger
// lets go of it.
constexpr DWORD kEndGraceMs = 10000;
// How often the debugger looks at the deadlines while no event comes.
constexpr DWORD kSliceMs = 250;
// Longer strings are no trace message; they are cut there.
constexpr SIZE_T kMaxStringUnits = 65536;

// Three tries have two pauses between them, half a second in all.
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryPauseMs = 250;

// Errors that another try cannot mend.
bool IsFinalStartError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_ACCESS_DENIED:
        return true;
    default:
        return false;
    }
}

// The event carries only an address in the other process, so the text is copied from there and cut
// at its first null. A failed read leaves the text empty. The ansi bytes are filled only for
// narrow strings, the wide text for both kinds.
DebugString ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    DebugString string;
    string.wide = info.fUnicode != 0;
    SIZE_T units = std::min<SIZE_T>(info.nDebugStringLength, kMaxStringUnits);
    if (units == 0)
        return string;
    SIZE_T read = 0;
    if (string.wide) {
        std::wstring text(units, L'\0');
        if (::ReadProcessMemory(process, info.lpDebugStringData, &text[0], units * sizeof(wchar_t), &read))
            string.text.assign(text.c_str(), ::wcsnlen(text.c_str(), read / sizeof(wchar_t)));
    } else {
        std::string bytes(units, '\0');
        if (::ReadProcessMemory(process, info.lpDebugStringData, &bytes[0], units, &read))
            string.ansi.assign(bytes.c_str(), ::strnlen(bytes.c_str(), read));
        string.text = FromAnsi(string.ansi);
    }
    return string;
}

}  // namespace

Debuggee::Debuggee(
    const std::wstring& program, const std::wstring& arguments, const std::wstring& folder, DWORD lifetimeMs)
{
    thread_ = std::thread(&Debuggee::DebugLoop, this, program, arguments, folder, lifetimeMs);
    std::unique_lock<std::mutex> hold(lock_);
    if (!changed_.wait_for(hold, std::chrono::milliseconds(kStartLimitMs), [this] { return startDone_; })) {
        // The worker may still be inside CreateProcess. Start sees this flag when it gets out and
        // ends the program nobody waits for.
        abandoned_ = true;
        startError_ = WAIT_TIMEOUT;
    }
}

Debuggee::~Debuggee()
{
    // Must come before the join, which would otherwise last until the program exits or its
    // lifetime runs out.
    End();
    if (thread_.joinable())
        thread_.join();
}

bool Debuggee::Started() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return startDone_ && !abandoned_ && process_;
}

DWORD Debuggee::StartError() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return startError_;
}

// Returns a copy, so the caller can go through it while the worker appends more.
std::vector<DebugString> Debuggee::Strings() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return strings_;
}

std::wstring Debuggee::Output() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return output_;
}

// Searches everything received since the start, so text that came earlier matches at once, as does
// a part spread over several debug strings. It gives up early when the debug loop is done, as
// nothing more can arrive.
bool Debuggee::WaitForOutput(const std::wstring& part, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
        [&] { return output_.find(part) != std::wstring::npos || loopDone_; });
    return output_.find(part) != std::wstring::npos;
}

// True only when the program ended by itself. On a timeout it is terminated, and the wait goes on
// for up to ten seconds so that the exit code can still be recorded; waiting releases the lock,
// which the worker needs for that.
bool Debuggee::WaitForExit(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> hold(lock_);
    if (changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return exited_ || loopDone_; }))
        return exited_ && !endedByDebugger_;
    EndLocked();
    changed_.wait_for(hold, std::chrono::milliseconds(kEndGraceMs), [this] { return exited_ || loopDone_; });
    return false;
}

void Debuggee::End()
{
    std::lock_guard<std::mutex> hold(lock_);
    EndLocked();
}

// The caller must hold lock_, which cannot be taken twice by one thread. Only the first call acts,
// as endedAt_ is 0 until then.
void Debuggee::EndLocked()
{
    if (exited_ || loopDone_ || endedAt_ != 0)
        return;
    endedAt_ = ::GetTickCount64();
    // Set only if the termination was accepted, so that WaitForExit can tell this end from the
    // program's own.
    if (process_ && ::TerminateProcess(process_.get(), kEndedExitCode))
        endedByDebugger_ = true;
    changed_.notify_all();
}

bool Debuggee::Exited() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return exited_;
}

DWORD Debuggee::ExitCode() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return exitCode_;
}

bool Debuggee::Start(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder)
{
    // Quoted, so that a path with spaces stays one argument. CreateProcessW may write into the
    // command line, hence the modifiable string.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    BOOL created = FALSE;
    DWORD error = 0;
    // Under a loaded Wine a start can fail now and then (ERROR_INTERNAL_ERROR);
    // a few tries tell that apart from a program that cannot start at all.
    for (int attempt = 0; attempt < kStartAttempts && !created; ++attempt) {
        if (attempt > 0)
            ::Sleep(kStartRetryPauseMs);
        // With DEBUG_ONLY_THIS_PROCESS, processes the program starts are not debugged, and their
        // strings do not arrive here.
        created = ::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
            nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info);
        error = created ? 0 : ::GetLastError();
        if (!created && IsFinalStartError(error))
            break;
    }
    // Owned from here on, so each return below closes the handles it does not pass on.
    win32::UniqueKernelHandle process(created ? info.hProcess : nullptr);
    win32::UniqueKernelHandle thread(created ? info.hThread : nullptr);

    // The outcome is settled under one lock: either the constructor sees startDone_, or this code
    // sees abandoned_. The waiter wakes only after the lock is released, when process_ or the
    // error is already in place.
    std::lock_guard<std::mutex> hold(lock_);
    startDone_ = true;
    changed_.notify_all();
    if (abandoned_) {
        // Nobody waits for this program any more.
        if (process)
            ::TerminateProcess(process.get(), kEndedExitCode);
        loopDone_ = true;
        return false;
    }
    if (!created) {
        startError_ = error;
        loopDone_ = true;
        return false;
    }
    process_ = std::move(process);
    processId_ = info.dwProcessId;
    return true;
}

void Debuggee::Receive(const OUTPUT_DEBUG_STRING_INFO& info)
{
    // Read before taking the lock. The program stays stopped until its event is continued, so the
    // string cannot change meanwhile.
    DebugString string = ReadDebugString(process_.get(), info);
    std::lock_guard<std::mutex> hold(lock_);
    output_ += string.text;
    strings_.push_back(std::move(string));
    changed_.notify_all();
}

void Debuggee::DebugLoop(std::wstring program, std::wstring arguments, std::wstring folder, DWORD lifetimeMs)
{
    if (!Start(program, arguments, folder))
        return;
    const ULONGLONG lifetimeEnd = ::GetTickCount64() + lifetimeMs;
    bool exited = false;
    while (!exited) {
        DEBUG_EVENT event = {};
        // Waits in slices of 250 ms so that a silent program still has its lifetime checked.
        if (!::WaitForDebugEvent(&event, kSliceMs)) {
            // Anything but the time running out: no spinning until the deadlines.
            if (::GetLastError() != ERROR_SEM_TIMEOUT)
                ::WaitForSingleObject(process_.get(), kSliceMs);
            ULONGLONG now = ::GetTickCount64();
            std::lock_guard<std::mutex> hold(lock_);
            if (now >= lifetimeEnd)
                EndLocked();
            if (endedAt_ != 0 && now - endedAt_ >= kEndGraceMs) {
                // The end never arrived: let go so the system can finish it.
                ::DebugActiveProcessStop(processId_);
                break;
            }
            continue;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT: {
            // The image file is ours to close; the process and thread handles are not.
            win32::UniqueKernelHandle image(event.u.CreateProcessInfo.hFile);
            break;
        }
        case LOAD_DLL_DEBUG_EVENT: {
            win32::UniqueKernelHandle image(event.u.LoadDll.hFile);
            break;
        }
        case OUTPUT_DEBUG_STRING_EVENT:
            Receive(event.u.DebugString);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The program's own exceptions go back to it; only the loader's breakpoint is ours.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            // Other exceptions reach the program's own handlers; one that nobody handles ends it,
            // and the exit event follows.
            break;
        // The break leaves only the switch: this event must still be continued below before the
        // process can finish. Waiters are woken after the loop.
        case EXIT_PROCESS_DEBUG_EVENT: {
            std::lock_guard<std::mutex> hold(lock_);
            exited_ = true;
            exitCode_ = event.u.ExitProcess.dwExitCode;
            exited = true;
            break;
        }
        default:
            break;
        }
        ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    std::lock_guard<std::mutex> hold(lock_);
    loopDone_ = true;
    changed_.notify_all();
}

// A failed start returns only the error, with the other results at their defaults. After a timeout
// the strings collected so far are still returned, with finished false.
DebuggeeRun RunDebuggee(
    const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs, const std::wstring& folder)
{
    DebuggeeRun run;
    Debuggee debuggee(program, arguments, folder);
    run.started = debuggee.Started();
    run.startError = debuggee.StartError();
    if (!run.started)
        return run;
    run.finished = debuggee.WaitForExit(timeoutMs);
    run.exitCode = debuggee.ExitCode();
    run.strings = debuggee.Strings();
    return run;
}

// Markers must be whole debug strings. From a, <begin>, b, <end>, c only b is kept; several marked
// sections are joined, and one without an end runs to the last string.
std::vector<std::wstring> MarkedTexts(const std::vector<DebugString>& strings)
{
    std::vector<std::wstring> marked;
    bool inside = false;
    for (const DebugString& string : strings) {
        if (string.text == L"<begin>")
            inside = true;
        else if (string.text == L"<end>")
            inside = false;
        else if (inside)
            marked.push_back(string.text);
    }
    return marked;
}

// Narrow strings only, in order of arrival, as the bytes the program sent.
std::vector<std::string> AnsiTexts(const std::vector<DebugString>& strings)
{
    std::vector<std::string> texts;
    for (const DebugString& string : strings)
        if (!string.wide)
            texts.push_back(string.ansi);
    return texts;
}

}  // namespace testsupport
