/*
 * Each test gets a fresh temporary folder holding copies of the executable and the driver DLL, a
 * registry preset to known values, and a default world file. Processes started through the harness
 * are kept as debuggee objects, and the raw process handle is the key for finding one's trace
 * output later. Tests steer the program by rewriting the world file, changing registry values or
 * posting window messages, then poll the journal or trace, because the program reacts in its own
 * process and time.
 */
#include "quillonprint/tests/LumoraHarness.h"

#include "quillonprint/tests/StandInJournalReader.h"
#include "testsupport/WaitUntil.h"

#include <algorithm>

// Fields are separated by bars, and the second field of a device line repeats the address of the
// server it belongs to. Both servers have a device with 7 in the third field, so that number alone
// does not identify the printer; the server address is needed too.
const std::vector<std::string> kHomeNetwork = {
    "server|aa-aa-aa-aa-aa-01|10.0.0.5",
    "server|00-11-22-33-44-55|192.168.1.10",
    "device|aa-aa-aa-aa-aa-01|7|0|0|Neighbour Printer|PRN999",
    "device|00-11-22-33-44-55|3|17|42|Keyboard|HID001",
    "device|00-11-22-33-44-55|7|3|4|Laser Printer|PRN001",
};
// These are the bytes of 00-11-22-33-44-55, the second server in kHomeNetwork, so the two must be
// changed together.
const BYTE kRouterMac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Expects an absolute path: "/build/Lumora.exe" becomes "Z:\build\Lumora.exe", while a path
// without the leading slash would be relative to the current directory of drive Z.
std::wstring WindowsPathOf(const char* unixPath)
{
    std::wstring path = L"Z:";
    // Bytes are widened one by one, not decoded as UTF-8. The cast through unsigned char stops
    // sign extension, so byte 0xE9 becomes 0x00E9 and not 0xFFE9.
    for (const char* p = unixPath; *p; ++p)
        path += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return path;
}

namespace {

// Captures type and raw bytes so that Restore can write back the same value. When the value can't
// be read, existed stays false, which makes Restore delete whatever the test left under that name.
SavedRegistryValue Save(HKEY root, const wchar_t* key, const wchar_t* name)
{
    SavedRegistryValue saved;
    saved.root = root;
    saved.key = key;
    saved.name = name;
    DWORD size = 0;
    // The first call has no buffer and only asks for the size. RRF_NOEXPAND keeps an expandable
    // string as stored, with its variables unexpanded.
    if (RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &saved.type, nullptr, &size) == ERROR_SUCCESS) {
        saved.data.resize(size);
        saved.existed = RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &saved.type,
                            saved.data.empty() ? nullptr : saved.data.data(), &size) == ERROR_SUCCESS;
    }
    return saved;
}

void Restore(const SavedRegistryValue& saved)
{
    if (saved.existed) {
        RegSetKeyValueW(saved.root, saved.key.c_str(), saved.name.c_str(), saved.type,
            saved.data.empty() ? nullptr : saved.data.data(), static_cast<DWORD>(saved.data.size()));
    } else {
        RegDeleteKeyValueW(saved.root, saved.key.c_str(), saved.name.c_str());
    }
}

}  // namespace

// If an ASSERT here fails, the test body is skipped but TearDown still runs, so it has to cope
// with a partly filled harness.
void LumoraHarness::SetUp()
{
    // The stand-in must use the files of the program folder, whatever the
    // environment this test was started from says.
    SetEnvironmentVariableW(L"QVRLNK_WORLD", nullptr);
    SetEnvironmentVariableW(L"QVRLNK_JOURNAL", nullptr);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    temp_ = std::make_unique<testsupport::TempFolder>(L"lumora-e2e-" + std::wstring(name.begin(), name.end()));
    ASSERT_TRUE(temp_->Created());
    folder_ = temp_->Path();
    drivers_ = temp_->File(L"drivers");
    exe_ = temp_->File(L"Lumora.exe");
    ASSERT_TRUE(CreateDirectoryW(drivers_.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(WindowsPathOf(LUMORA_EXE_PATH).c_str(), exe_.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(WindowsPathOf(QVRLNK_DLL_PATH).c_str(), (drivers_ + L"\\Qvrlnk.dll").c_str(), FALSE));

    // The values must be saved before the writes below; otherwise TearDown would put the test's
    // own values back.
    saved_.push_back(Save(HKEY_LOCAL_MACHINE, kBrevioKey, L"RouterMacAddress"));
    saved_.push_back(Save(HKEY_LOCAL_MACHINE, kBrevioKey, L"VUSBPrinterName"));
    saved_.push_back(Save(HKEY_LOCAL_MACHINE, kRunKey, L"Lumora"));

    SetRouterMac(kRouterMac, sizeof kRouterMac);
    SetPrinterName(L"Office Laser");
    // Starts the test without an autostart entry, so one found later was written during the test.
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, L"Lumora");
    SetWorld(kHomeNetwork);
}

// The order matters: processes end first, so they can't change the registry after it is restored
// or keep files in the temporary folder open while it is removed.
void LumoraHarness::TearDown()
{
    for (const auto& traced : processes_) {
        HANDLE process = traced->Process();
        if (IsRunning(process)) {
            // Asks for an orderly close through the listener window, then allows five seconds
            // before terminating with exit code 99.
            if (HWND listener = FindWindowW(L"Quillon Print - Event Listener Window", nullptr))
                PostMessageW(listener, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0)
                TerminateProcess(process, 99);
            // TerminateProcess only starts the termination, so this waits for the process to be
            // really gone.
            WaitForSingleObject(process, 5000);
        }
    }
    processes_.clear();
    for (const auto& saved : saved_)
        Restore(saved);
    saved_.clear();
    temp_.reset();
}

// The returned handle belongs to the stored debuggee and is valid until TearDown clears the list,
// so callers must not close it. A failed start records a test failure and returns null.
HANDLE LumoraHarness::StartLumora(const std::wstring& arguments)
{
    auto process = std::make_unique<testsupport::Debuggee>(exe_, arguments, folder_);
    if (!process->Started()) {
        ADD_FAILURE() << "CreateProcessW failed: " << process->StartError();
        return nullptr;
    }
    processes_.push_back(std::move(process));
    return processes_.back()->Process();
}

std::wstring LumoraHarness::TraceOf(HANDLE process) const
{
    for (const auto& traced : processes_)
        if (traced->Process() == process)
            return traced->Output();
    return std::wstring();
}

// Returns false at once, without waiting, for a handle that StartLumora did not return.
bool LumoraHarness::WaitForTrace(HANDLE process, const std::wstring& text, DWORD ms)
{
    for (const auto& traced : processes_)
        if (traced->Process() == process)
            return traced->WaitForOutput(text, ms);
    return false;
}

// On a null handle or a timeout, exitCode is left untouched. The cast makes an exit code of
// 0xFFFFFFFF read as -1.
bool LumoraHarness::WaitForExit(HANDLE process, DWORD ms, int* exitCode)
{
    if (!process || WaitForSingleObject(process, ms) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    *exitCode = static_cast<int>(code);
    return true;
}

bool LumoraHarness::IsRunning(HANDLE process)
{
    // A wait of zero milliseconds only polls: a process handle is signalled once the process has
    // ended, so a timeout means it is still running.
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// Finds the window by title alone and returns null if none appears in time.
HWND LumoraHarness::WaitForListener(DWORD ms)
{
    HWND window = nullptr;
    testsupport::WaitUntil(
        [&] {
            window = FindWindowW(L"Quillon Print - Event Listener Window", nullptr);
            return window != nullptr;
        },
        ms);
    return window;
}

void LumoraHarness::SetWorld(const std::vector<std::string>& lines)
{
    EXPECT_TRUE(WriteStandInWorld(drivers_ + L"\\qvrlnk-world.txt", lines));
}

std::vector<std::string> LumoraHarness::Journal() const
{
    return ReadStandInJournal(drivers_ + L"\\qvrlnk-journal.txt");
}

std::vector<std::string> LumoraHarness::Calls(const std::string& exportName) const
{
    return StandInCalls(Journal(), exportName);
}

// The journal file is read again on each poll, so the predicate sees calls added since the last
// one.
bool LumoraHarness::WaitForJournal(const std::function<bool(const std::vector<std::string>&)>& done, DWORD ms)
{
    return testsupport::WaitUntil([&] { return done(Journal()); }, ms);
}

bool LumoraHarness::WaitForCalls(const std::string& exportName, size_t count, DWORD ms)
{
    // The count covers the whole journal, not just calls made after waiting began. To wait for one
    // more call after two, pass 3. Extra calls also satisfy it.
    return WaitForJournal([&](const std::vector<std::string>&) { return Calls(exportName).size() >= count; }, ms);
}

void LumoraHarness::PostRefresh(HWND listener)
{
    // Registering the same string gives the same message number in both processes. Posting returns
    // before the message is handled, so tests must wait for the effect.
    PostMessageW(listener, RegisterWindowMessageW(L"QuillonPrint_RefreshPrinter"), 0, 0);
}

void LumoraHarness::PostSessionChange(HWND listener, WPARAM code)
{
    PostMessageW(listener, WM_WTSSESSION_CHANGE, code, 0);
}

// Size and type are parameters so that a test can also store a value of the wrong length or kind.
void LumoraHarness::SetRouterMac(const BYTE* mac, DWORD size, DWORD type)
{
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_LOCAL_MACHINE, kBrevioKey, L"RouterMacAddress", type, mac, size));
}

void LumoraHarness::SetPrinterName(const wchar_t* name, DWORD type)
{
    // The registry counts bytes including the terminating null: "Office Laser" has 12 characters,
    // so 26 bytes are stored.
    DWORD bytes = static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t));
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(HKEY_LOCAL_MACHINE, kBrevioKey, L"VUSBPrinterName", type, name, bytes));
}

void LumoraHarness::DeleteBrevioValue(const wchar_t* name)
{
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kBrevioKey, name);
}

bool LumoraHarness::ReadAutostart(std::wstring* value)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer;
    // Only a plain string is accepted. A missing value, another type or text too long for the
    // buffer returns false and leaves the output as it was.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kRunKey, L"Lumora", RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    *value = buffer;
    return true;
}

void LumoraHarness::SetAutostart(const std::wstring& value)
{
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kRunKey, L"Lumora", REG_SZ, value.c_str(),
        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}
