// The real program under Wine against the stand-in device server: what the
// device server was asked to do (the stand-in's journal), the registry and the
// exit codes. Wine sends no session notifications; the tests post them.
#include <windows.h>
#include <tlhelp32.h>
#include <wtsapi32.h>

#include <algorithm>

#include "quillonprint/tests/LumoraHarness.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf8.h"

namespace {

// Upper limit for most waits. It is twice the worker's five-second period, so a wait also covers a
// refresh the worker posts by itself.
constexpr DWORD kWait = 10000;

// Gives the journal line up to the handle, which differs between starts; callers compare it as a
// prefix or append "0" for a failed start. The values 17 and 42 are those of the keyboard, the
// first device record.
std::string StartLine(const std::string& printer)
{
    return "QvrlnkStartAutoPrnConnect(printer=\"" + printer +
        "\", names=\"Keyboard,Laser Printer\", ids=\"HID001,PRN001\", value1=17, value2=42, flags=1, "
        "mac=00-11-22-33-44-55, ip=192.168.1.10) -> ";
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Counts matches that do not overlap, as the search resumes behind the last one. The part must not
// be empty, or the search would stay in place.
size_t Occurrences(const std::wstring& text, const std::wstring& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The trace message with its line end, as the program writes it.
#define EXPECT_TRACE(process, text)                                                                                    \
    EXPECT_TRUE(WaitForTrace(process, std::wstring(L"QuillonPrint : ") + (text) + L"\r\n", kWait))                     \
        << win32::ToUtf8(text) << "\nin:\n"                                                                            \
        << win32::ToUtf8(TraceOf(process))

// The printer manager's trace log file, without its byte-order mark.
std::wstring ReadTraceLog()
{
    wchar_t folder[MAX_PATH] = {};
    ExpandEnvironmentStringsW(L"%ProgramData%", folder, MAX_PATH);
    std::wstring path = std::wstring(folder) + L"\\Tarnell Systems\\Brevio\\Log\\logfile.BrevioPrint_exe.txt";
    // All sharing modes are granted so that a program still holding its log does not make the open
    // fail. Without a file the result is an empty string, which the caller's comparison then
    // reports.
    win32::UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return std::wstring();
    std::wstring text;
    wchar_t buffer[4096];
    DWORD read = 0;
    // ReadFile counts bytes while the text is UTF-16, hence the division by the character size.
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read / sizeof(wchar_t));
    if (!text.empty() && text[0] == 0xFEFF)
        text.erase(0, 1);
    return text;
}

// The handle a journal line of a successful start reports.
std::string HandleOf(const std::string& startLine)
{
    return startLine.substr(startLine.rfind(' ') + 1);
}

// Adds the common opening step to the harness. Its wait counts start calls without looking at
// their result, so StartConnected also serves worlds in which the start fails.
class LumoraEndToEnd : public LumoraHarness {
protected:
    // Starts the program and waits until it connected the printer.
    HANDLE StartConnected(HWND* listener)
    {
        HANDLE process = StartLumora();
        *listener = WaitForListener(kWait);
        EXPECT_NE(nullptr, *listener);
        EXPECT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 1, kWait));
        return process;
    }
};

TEST_F(LumoraEndToEnd, ConnectsTheRoutersPrinterAndRegistersForAutostart)
{
    HWND listener = nullptr;
    HANDLE process = StartConnected(&listener);
    auto starts = Calls("QvrlnkStartAutoPrnConnect");
    ASSERT_EQ(1u, starts.size());
    EXPECT_PRED2(StartsWith, starts[0], StartLine("Office Laser"));
    EXPECT_NE("0", HandleOf(starts[0]));

    // The device lists were asked with cleared buffers of the library's sizes.
    auto servers = Calls("QvrlnkEnumDeviceServers");
    // Init alone looks up the server twice, once in Refresh and once for the address, so the
    // number of calls is left open and the first of each kind is compared, up to its result.
    ASSERT_FALSE(servers.empty());
    EXPECT_PRED2(StartsWith, servers[0], "QvrlnkEnumDeviceServers(0, 0, size=672, cleared=1, preset=1) -> 1");
    auto devices = Calls("QvrlnkEnumDevices");
    ASSERT_FALSE(devices.empty());
    EXPECT_PRED2(StartsWith, devices[0], "QvrlnkEnumDevices(ip=192.168.1.10, size=15104, cleared=1, preset=1) -> 1");

    std::wstring autostart;
    ASSERT_TRUE(ReadAutostart(&autostart));
    EXPECT_EQ(QuotedProgramPath(), autostart);

    EXPECT_TRACE(process, L"starting up.");
    EXPECT_TRACE(process, L"set ourselves to launch on startup.");
    EXPECT_TRACE(process, L"updating state for Printer -- Office Laser.");
    // 192.168.1.10 as the library gives it, logged as a signed number.
    EXPECT_TRACE(process, L"VUSB::Init() -- refresh printer (Office Laser) with ip address (167880896).");

    // A refresh with nothing changed leaves the connection alone and logs nothing.
    PostRefresh(listener);
    // No event marks a refresh that does nothing, so the checks come after a pause. Worker
    // refreshes falling into it must be without effect as well.
    Settle();
    EXPECT_EQ(1u, Calls("QvrlnkStartAutoPrnConnect").size());
    EXPECT_TRUE(Calls("QvrlnkEndAutoPrnConnect").empty());
    EXPECT_EQ(1u, Occurrences(TraceOf(process), L"updating state for Printer"));
    EXPECT_TRUE(IsRunning(process));
}

// The stored command differs from the program path in letter case alone. Finding it unchanged
// after the start shows that the comparison ignores case and that an equal entry is not rewritten.
TEST_F(LumoraEndToEnd, AutostartInOtherLetterCaseIsLeftAsItIs)
{
    std::wstring lower = QuotedProgramPath();
    std::transform(lower.begin(), lower.end(), lower.begin(), ::towlower);
    SetAutostart(lower);
    HWND listener = nullptr;
    StartConnected(&listener);
    std::wstring autostart;
    ASSERT_TRUE(ReadAutostart(&autostart));
    EXPECT_EQ(lower, autostart);
}

// The name comparison in StateHasChanged is exact, so both renames count as changes, and the old
// connection has to end before the next one begins.
TEST_F(LumoraEndToEnd, RenamedPrinterEndsAndStartsTheConnectionAgain)
{
    HWND listener = nullptr;
    StartConnected(&listener);
    std::string first = Calls("QvrlnkStartAutoPrnConnect")[0];

    SetPrinterName(L"Front Desk");
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 2, kWait));
    auto journal = Journal();
    // The whole line is matched, handle included, so that ending some other connection would not
    // pass.
    auto end = std::find(journal.begin(), journal.end(), "QvrlnkEndAutoPrnConnect(" + HandleOf(first) + ") -> 1");
    ASSERT_NE(journal.end(), end);
    auto second = Calls("QvrlnkStartAutoPrnConnect")[1];
    EXPECT_PRED2(StartsWith, second, StartLine("Front Desk"));
    EXPECT_LT(end - journal.begin(), std::find(journal.begin(), journal.end(), second) - journal.begin());

    // A name differing only in letter case is another name.
    SetPrinterName(L"front desk");
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 3, kWait));
    EXPECT_PRED2(StartsWith, Calls("QvrlnkStartAutoPrnConnect")[2], StartLine("front desk"));
    EXPECT_EQ(2u, Calls("QvrlnkEndAutoPrnConnect").size());
}

// Takes the printer through three worlds: a device list that fails, a list without the printer,
// and the full list again. Failure must keep the connection, absence must end it, and the return
// must start a new one.
TEST_F(LumoraEndToEnd, UnpluggedPrinterEndsTheConnectionUntilItComesBack)
{
    HWND listener = nullptr;
    HANDLE process = StartConnected(&listener);
    std::string first = Calls("QvrlnkStartAutoPrnConnect")[0];

    // A device list that cannot be read is no change: the connection stays.
    std::vector<std::string> failing = kHomeNetwork;
    failing.push_back("fail|QvrlnkEnumDevices");
    SetWorld(failing);
    PostRefresh(listener);
    // Waiting for this line first makes sure the failing refresh has run; otherwise the empty
    // result below would prove nothing.
    EXPECT_TRACE(process, L"VUSB::StateHasChanged() -- printer refresh failed.");
    EXPECT_TRUE(Calls("QvrlnkEndAutoPrnConnect").empty());

    SetWorld({"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001"});
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkEndAutoPrnConnect", 1, kWait));
    EXPECT_EQ("QvrlnkEndAutoPrnConnect(" + HandleOf(first) + ") -> 1", Calls("QvrlnkEndAutoPrnConnect")[0]);
    EXPECT_TRACE(process, L"VUSB::Init() -- printer is not plugged in.");
    // Absence is now the stored state, so another refresh finds no change and the count of starts
    // stays at one.
    PostRefresh(listener);
    Settle();
    EXPECT_EQ(1u, Calls("QvrlnkStartAutoPrnConnect").size());

    SetWorld(kHomeNetwork);
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 2, kWait));
    EXPECT_PRED2(StartsWith, Calls("QvrlnkStartAutoPrnConnect")[1], StartLine("Office Laser"));
}

// Init keeps the stored MAC and address when the printer is missing, so refreshes after an unlock
// have something to compare with. Without them StateHasChanged would report a change each time and
// the same lines would be logged again.
TEST_F(LumoraEndToEnd, UnlockWithThePrinterUnpluggedLogsNothingOnLaterRefreshes)
{
    HWND listener = nullptr;
    HANDLE process = StartConnected(&listener);
    SetWorld({"server|00-11-22-33-44-55|192.168.1.10", "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001"});
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkEndAutoPrnConnect", 1, kWait));
    EXPECT_TRACE(process, L"VUSB::Init() -- printer is not plugged in.");

    PostSessionChange(listener, WTS_SESSION_LOCK);
    PostSessionChange(listener, WTS_SESSION_UNLOCK);
    // Three refreshes besides the one the worker posts at once after the
    // unlock; a second lock behind them in the queue tells when they have run.
    for (int i = 0; i < 3; ++i)
        PostRefresh(listener);
    PostSessionChange(listener, WTS_SESSION_LOCK);
    // The wait polls the program's trace, not the journal, so the predicate ignores its argument.
    // Messages one thread posts to a window are taken in order, so the second disconnect line
    // means the three refreshes are done.
    ASSERT_TRUE(WaitForJournal(
        [&](const std::vector<std::string>&) {
            return Occurrences(TraceOf(process), L"session disconnect, disabling auto print.") >= 2;
        },
        kWait))
        << win32::ToUtf8(TraceOf(process));

    // Nothing changed since the printer went: no line is repeated and nothing is started.
    std::wstring trace = TraceOf(process);
    EXPECT_EQ(1u, Occurrences(trace, L"session connect, enabling auto print.")) << win32::ToUtf8(trace);
    // One update belongs to the first connection and one to the unplugging; the unlock adds none.
    EXPECT_EQ(2u, Occurrences(trace, L"updating state for Printer -- Office Laser.")) << win32::ToUtf8(trace);
    EXPECT_EQ(1u, Occurrences(trace, L"VUSB::Init() -- printer is not plugged in.")) << win32::ToUtf8(trace);
    EXPECT_EQ(1u, Calls("QvrlnkStartAutoPrnConnect").size());
    EXPECT_EQ(1u, Calls("QvrlnkEndAutoPrnConnect").size());

    // The kept state still sees the printer come back.
    SetWorld(kHomeNetwork);
    PostSessionChange(listener, WTS_SESSION_UNLOCK);
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 2, kWait));
    EXPECT_PRED2(StartsWith, Calls("QvrlnkStartAutoPrnConnect")[1], StartLine("Office Laser"));
    trace = TraceOf(process);
    EXPECT_EQ(3u, Occurrences(trace, L"updating state for Printer -- Office Laser.")) << win32::ToUtf8(trace);
    EXPECT_EQ(1u, Occurrences(trace, L"VUSB::Init() -- printer is not plugged in.")) << win32::ToUtf8(trace);
}

// Name and devices are as before and the last octet alone moves from 10 to 77, so it is the
// address comparison in StateHasChanged that has to trigger the rebuild.
TEST_F(LumoraEndToEnd, NewServerAddressRebuildsTheConnection)
{
    HWND listener = nullptr;
    StartConnected(&listener);
    SetWorld({"server|00-11-22-33-44-55|192.168.1.77", "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001",
        "device|00-11-22-33-44-55|7|3|4|Laser Printer|PRN001"});
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 2, kWait));
    auto second = Calls("QvrlnkStartAutoPrnConnect")[1];
    EXPECT_NE(std::string::npos, second.find("ip=192.168.1.77)"));
    EXPECT_EQ(1u, Calls("QvrlnkEndAutoPrnConnect").size());
}

// A failed start must not leave a state that looks connected, or later refreshes would see no
// change and the printer would stay unconnected.
TEST_F(LumoraEndToEnd, FailedStartIsTriedAgainOnALaterRefresh)
{
    std::vector<std::string> failing = kHomeNetwork;
    failing.push_back("fail|QvrlnkStartAutoPrnConnect");
    SetWorld(failing);
    HWND listener = nullptr;
    HANDLE process = StartConnected(&listener);
    EXPECT_EQ(StartLine("Office Laser") + "0", Calls("QvrlnkStartAutoPrnConnect")[0]);
    EXPECT_TRACE(process, L"Printer autoconnect failed.");

    SetWorld(kHomeNetwork);
    PostRefresh(listener);
    // Worker refreshes can add further failed starts before the world is restored, so the wait
    // looks for a last start with a handle instead of a fixed count.
    ASSERT_TRUE(WaitForJournal(
        [&](const std::vector<std::string>&) {
            auto starts = Calls("QvrlnkStartAutoPrnConnect");
            return !starts.empty() && HandleOf(starts.back()) != "0";
        },
        kWait));
    EXPECT_PRED2(StartsWith, Calls("QvrlnkStartAutoPrnConnect").back(), StartLine("Office Laser"));
}

// Locking ends the connection although the printer is still there, and unlocking builds a new one
// without a refresh posted from here.
TEST_F(LumoraEndToEnd, LockEndsTheConnectionAndUnlockStartsItAgain)
{
    HWND listener = nullptr;
    HANDLE process = StartConnected(&listener);
    std::string first = Calls("QvrlnkStartAutoPrnConnect")[0];

    PostSessionChange(listener, WTS_SESSION_LOCK);
    ASSERT_TRUE(WaitForCalls("QvrlnkEndAutoPrnConnect", 1, kWait));
    EXPECT_EQ("QvrlnkEndAutoPrnConnect(" + HandleOf(first) + ") -> 1", Calls("QvrlnkEndAutoPrnConnect")[0]);
    EXPECT_TRACE(process, L"session disconnect, disabling auto print.");

    // While locked a refresh asks the device server nothing.
    size_t asked = Journal().size();
    // The journal's whole length is compared rather than one kind of call, since the device lists
    // must not be read either.
    PostRefresh(listener);
    Settle();
    EXPECT_EQ(asked, Journal().size());

    PostSessionChange(listener, WTS_SESSION_UNLOCK);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 2, kWait));
    EXPECT_PRED2(StartsWith, Calls("QvrlnkStartAutoPrnConnect")[1], StartLine("Office Laser"));
    EXPECT_TRACE(process, L"session connect, enabling auto print.");

    // Remote control changes nothing; remote disconnect and connect count as lock and unlock.
    PostSessionChange(listener, WTS_SESSION_REMOTE_CONTROL);
    Settle();
    EXPECT_EQ(1u, Calls("QvrlnkEndAutoPrnConnect").size());
    // This ends the connection the unlock started, which makes the second end, and the reconnect
    // makes the third start.
    PostSessionChange(listener, WTS_REMOTE_DISCONNECT);
    ASSERT_TRUE(WaitForCalls("QvrlnkEndAutoPrnConnect", 2, kWait));
    PostSessionChange(listener, WTS_REMOTE_CONNECT);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 3, kWait));
    EXPECT_TRUE(IsRunning(process));
}

TEST_F(LumoraEndToEnd, UnlockWithAFailingStartTriesAgainOnTheNextRefresh)
{
    HWND listener = nullptr;
    StartConnected(&listener);
    PostSessionChange(listener, WTS_SESSION_LOCK);
    ASSERT_TRUE(WaitForCalls("QvrlnkEndAutoPrnConnect", 1, kWait));

    std::vector<std::string> failing = kHomeNetwork;
    failing.push_back("fail|QvrlnkStartAutoPrnConnect");
    // The world is swapped while the session is locked, when refreshes ask the library nothing, so
    // the unlock is the first to meet the failing start.
    SetWorld(failing);
    PostSessionChange(listener, WTS_SESSION_UNLOCK);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 2, kWait));
    EXPECT_EQ("0", HandleOf(Calls("QvrlnkStartAutoPrnConnect")[1]));

    // The failed restart forgot the stored state: the next refresh sets it up again.
    SetWorld(kHomeNetwork);
    PostRefresh(listener);
    // At least three starts are asked for, not exactly three, because the worker may have retried
    // against the failing world before it was restored.
    ASSERT_TRUE(WaitForJournal(
        [&](const std::vector<std::string>&) {
            auto starts = Calls("QvrlnkStartAutoPrnConnect");
            return starts.size() >= 3 && HandleOf(starts.back()) != "0";
        },
        kWait));
}

// The later start has to leave with exit code 0 and without touching the first. The text "other
// shutdown" shows that the word has no effect as a second token.
TEST_F(LumoraEndToEnd, SecondStartInTheSameSessionExitsAtOnce)
{
    HWND listener = nullptr;
    HANDLE first = StartConnected(&listener);
    for (const wchar_t* arguments : {L"", L"other shutdown"}) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        // 99 is not an expected code, so a value that was not filled in shows up.
        int exitCode = 99;
        HANDLE second = StartLumora(arguments);
        ASSERT_TRUE(WaitForExit(second, kWait, &exitCode));
        EXPECT_EQ(0, exitCode);
        EXPECT_TRUE(IsRunning(first));
        EXPECT_TRACE(second, L"Another running instance found.");
        EXPECT_TRACE(second, L"shutting down as another instance is already running.");
    }
    EXPECT_EQ(1u, Calls("QvrlnkStartAutoPrnConnect").size());
}

TEST_F(LumoraEndToEnd, ShutdownEndsTheRunningInstance)
{
    for (const wchar_t* arguments : {L"shutdown", L"SHUTDOWN", L"\"Shutdown\" extra"}) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        HANDLE first = StartLumora();
        // The second start finds the first by its listener window. Started before that window
        // exists, it would find nothing to end and report success.
        ASSERT_NE(nullptr, WaitForListener(kWait));
        int exitCode = 99;
        HANDLE second = StartLumora(arguments);
        ASSERT_TRUE(WaitForExit(second, kWait + 5000, &exitCode));
        EXPECT_EQ(0, exitCode);
        ASSERT_TRUE(WaitForExit(first, kWait, &exitCode));
        EXPECT_EQ(0, exitCode);
        EXPECT_TRACE(second, L"shutdown flag detected. Shutting down other instance.");
        EXPECT_TRACE(second, L"Shutting down other instance.");
    }
    // Ending the program leaves the automatic connection to the library.
    EXPECT_TRUE(Calls("QvrlnkEndAutoPrnConnect").empty());
}

// Without a listener window there is nothing to end, which counts as success, so the exit code is
// 0. A quote left open is an error, -1, whichever token holds it, and the trace shows the command
// line as given.
TEST_F(LumoraEndToEnd, ShutdownWithoutARunningInstanceAndBadCommandLines)
{
    struct Case {
        const wchar_t* arguments;
        int exitCode;
        const wchar_t* trace;
    };
    const Case cases[] = {
        {L"shutdown", 0, L"shutdown flag detected. Shutting down other instance."},
        {L"\"unterminated", -1, L"failed to tokenize command line (\"unterminated)."},
        {L"ok \"unterminated", -1, L"failed to tokenize command line (ok \"unterminated)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments, c.arguments + wcslen(c.arguments)));
        int exitCode = 99;
        HANDLE process = StartLumora(c.arguments);
        ASSERT_TRUE(WaitForExit(process, kWait, &exitCode));
        EXPECT_EQ(c.exitCode, exitCode);
        EXPECT_TRACE(process, c.trace);
    }
    // None of them started a session.
    EXPECT_TRUE(Journal().empty());
    std::wstring autostart;
    EXPECT_FALSE(ReadAutostart(&autostart));
}

// Values with a wrong type or size are treated like missing ones: the program exits with 0 and
// takes itself out of autostart.
TEST_F(LumoraEndToEnd, MissingOrMalformedValuesEndTheProgramAndRemoveAutostart)
{
    // The first six bytes equal the router's MAC, so the size alone makes this value bad.
    const BYTE seven[7] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    const BYTE four[4] = {0x00, 0x11, 0x22, 0x33};
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // The MAC given as text is 12 digits and a terminator, 13 wide characters or 26 bytes.
    const Case cases[] = {
        {"no MAC", [this] { DeleteBrevioValue(L"RouterMacAddress"); }},
        {"no printer name", [this] { DeleteBrevioValue(L"VUSBPrinterName"); }},
        {"MAC as text", [this] { SetRouterMac(reinterpret_cast<const BYTE*>(L"001122334455"), 26, REG_SZ); }},
        {"MAC of seven bytes", [&] { SetRouterMac(seven, sizeof seven); }},
        {"MAC of four bytes", [&] { SetRouterMac(four, sizeof four); }},
        {"name as expandable text", [this] { SetPrinterName(L"Office Laser", REG_EXPAND_SZ); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave their damage in the registry, so both values are restored and one
        // fault is present at a time.
        SetRouterMac(kRouterMac, sizeof kRouterMac);
        SetPrinterName(L"Office Laser");
        c.spoil();
        int exitCode = 99;
        HANDLE process = StartLumora();
        ASSERT_TRUE(WaitForExit(process, kWait, &exitCode));
        EXPECT_EQ(0, exitCode);
        std::wstring autostart;
        EXPECT_FALSE(ReadAutostart(&autostart));
        EXPECT_TRACE(process, L"RegKeys not found.");
        EXPECT_TRACE(process, L"set ourselves to not launch on startup.");
    }
    EXPECT_TRUE(Calls("QvrlnkStartAutoPrnConnect").empty());
}

// WM_ENDSESSION tells in wParam whether the session really ends: FALSE means the shutdown was
// called off, and the program has to go on working.
TEST_F(LumoraEndToEnd, EndSessionEndsTheProgramOnlyWhenTheSessionEnds)
{
    HWND listener = nullptr;
    HANDLE process = StartConnected(&listener);
    PostMessageW(listener, WM_ENDSESSION, FALSE, 0);
    PostRefresh(listener);
    Settle();
    EXPECT_TRUE(IsRunning(process));
    PostMessageW(listener, WM_ENDSESSION, TRUE, 0);
    int exitCode = 99;
    ASSERT_TRUE(WaitForExit(process, kWait, &exitCode));
    EXPECT_EQ(0, exitCode);

    // The same messages reached the product's trace log, after a time stamp and the thread id.
    // This instance opened the log first, so the file starts with the header
    // and its product version from the program's version resource.
    std::wstring log = ReadTraceLog();
    // The comparison stops before the system's version number, which depends on the machine.
    const std::wstring header = L"Tarnell Systems log file. Product version [1.0.0.0]. Build type [ship]. OS version ";
    EXPECT_EQ(header, log.substr(0, header.size())) << win32::ToUtf8(log.substr(0, log.find(L'\n')));
    EXPECT_NE(std::wstring::npos,
        log.find(L"] QuillonPrint : VUSB::Init() -- refresh printer (Office Laser) with ip address "
                 L"(167880896).\r\n"))
        << win32::ToUtf8(log);
}

// QvrlnkClient caches neither a failed load nor a missing function, so the first call after the
// file returns loads it. Until then the program has to keep running.
TEST_F(LumoraEndToEnd, WithoutTheClientLibraryItKeepsTryingUntilTheLibraryIsThere)
{
    std::wstring library = drivers_ + L"\\Qvrlnk.dll";
    std::wstring aside = folder_ + L"\\Qvrlnk.dll.aside";
    // Puts the library back on every road out, so the folder is left as the harness made it.
    struct PutBack {
        // References are enough because both strings are declared earlier and so are destroyed
        // later. After the normal path the file is already back, and this second move fails
        // without effect.
        const std::wstring& from;
        const std::wstring& to;
        ~PutBack() { MoveFileW(from.c_str(), to.c_str()); }
    } putBack {aside, library};
    ASSERT_TRUE(MoveFileW(library.c_str(), aside.c_str()));
    // StartConnected cannot be used here: it waits for a start call in the journal, and there is
    // no library to receive one.
    HANDLE process = StartLumora();
    HWND listener = WaitForListener(kWait);
    ASSERT_NE(nullptr, listener);
    PostRefresh(listener);
    EXPECT_TRACE(process, L"VUSB::Init() -- printer refresh failed.");
    EXPECT_TRUE(IsRunning(process));
    EXPECT_TRUE(Journal().empty());

    ASSERT_TRUE(MoveFileW(aside.c_str(), library.c_str()));
    PostRefresh(listener);
    ASSERT_TRUE(WaitForCalls("QvrlnkStartAutoPrnConnect", 1, kWait));
    EXPECT_PRED2(StartsWith, Calls("QvrlnkStartAutoPrnConnect")[0], StartLine("Office Laser"));
}

}  // namespace

namespace {

// Suspends every thread of the process, as a hung program looks from outside.
void SuspendAllThreads(DWORD processId)
{
    // The thread snapshot spans the whole system and ignores the process id argument, hence the
    // owner check in the loop.
    win32::UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    ASSERT_TRUE(snapshot);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        win32::UniqueKernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
        if (thread)
            SuspendThread(thread.get());
    }
}

// With its threads suspended the first program cannot handle the posted WM_CLOSE, so
// ShutDownOtherInstance waits its full 30 seconds, terminates the process and waits up to one
// second more.
TEST_F(LumoraEndToEnd, InstanceThatWillNotCloseIsTerminatedAfterThirtySeconds)
{
    HWND listener = nullptr;
    HANDLE first = StartConnected(&listener);
    SuspendAllThreads(GetProcessId(first));

    DWORD started = GetTickCount();
    HANDLE second = StartLumora(L"shutdown");
    int exitCode = 99;
    // 45 seconds cover the 30-second wait, the second after termination and the program's own
    // start and exit.
    ASSERT_TRUE(WaitForExit(second, 45000, &exitCode));
    EXPECT_EQ(0, exitCode);
    // One second of slack is left for the coarse steps of the clock. The subtraction is unsigned,
    // so a tick counter that wraps in between still gives the right span.
    EXPECT_GE(GetTickCount() - started, 29000u);
    ASSERT_TRUE(WaitForExit(first, 5000, &exitCode));
    // TerminateProcess is given 0 as the exit code, so a forced end looks like a normal one here;
    // the trace line below tells them apart.
    EXPECT_EQ(0, exitCode);
    EXPECT_TRACE(second, L"Other instance would not shut down.");
}

}  // namespace
