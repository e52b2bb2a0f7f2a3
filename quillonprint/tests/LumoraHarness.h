#pragma once

// Runs the real Lumora.exe from a program folder of the test's own (the exe
// and drivers\Qvrlnk.dll, the stand-in), with the stand-in's world file and
// journal in that drivers folder. Saves the machine-wide values the program
// reads and writes, and puts them back at the end.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/Debuggee.h"
#include "testsupport/TempFolder.h"

struct SavedRegistryValue {
    HKEY root;
    std::wstring key;
    std::wstring name;
    bool existed = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class LumoraHarness : public ::testing::Test {
protected:
    static constexpr const wchar_t* kBrevioKey = L"Software\\Tarnell Systems\\Brevio";
    static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

    void SetUp() override;
    void TearDown() override;

    // Starts the program with the given command tail; the handle is kept.
    HANDLE StartLumora(const std::wstring& arguments = std::wstring());
    // The exit code as a signed number, or nothing within the time.
    bool WaitForExit(HANDLE process, DWORD ms, int* exitCode);
    HWND WaitForListener(DWORD ms);
    bool IsRunning(HANDLE process);
    // The trace messages the program sent to the debugger so far.
    std::wstring TraceOf(HANDLE process) const;
    bool WaitForTrace(HANDLE process, const std::wstring& text, DWORD ms);

    void SetWorld(const std::vector<std::string>& lines);
    std::vector<std::string> Journal() const;
    std::vector<std::string> Calls(const std::string& exportName) const;
    // Polls the journal until the predicate holds.
    bool WaitForJournal(const std::function<bool(const std::vector<std::string>&)>& done, DWORD ms);
    // Waits until the journal has `count` calls of the export.
    bool WaitForCalls(const std::string& exportName, size_t count, DWORD ms);
    // Lets a few refresh periods' worth of posted work finish.
    void Settle(DWORD ms = 300) { Sleep(ms); }

    void PostRefresh(HWND listener);
    void PostSessionChange(HWND listener, WPARAM code);

    void SetRouterMac(const BYTE* mac, DWORD size, DWORD type = REG_BINARY);
    void SetPrinterName(const wchar_t* name, DWORD type = REG_SZ);
    void DeleteBrevioValue(const wchar_t* name);
    // The autostart value, or nothing.
    bool ReadAutostart(std::wstring* value);
    void SetAutostart(const std::wstring& value);
    std::wstring QuotedProgramPath() const { return L"\"" + exe_ + L"\""; }

    std::wstring folder_;
    std::wstring exe_;
    std::wstring drivers_;

private:
    std::vector<SavedRegistryValue> saved_;
    std::vector<std::unique_ptr<testsupport::Debuggee>> processes_;
    std::unique_ptr<testsupport::TempFolder> temp_;
};

// A build path (a Unix path) as Wine shows it: the root is drive Z:.
std::wstring WindowsPathOf(const char* unixPath);

// The home network of most tests: a neighbour's server first, then the
// router's with a keyboard and the printer.
extern const std::vector<std::string> kHomeNetwork;
extern const BYTE kRouterMac[6];
