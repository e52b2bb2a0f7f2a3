// Child program of the trace tests: writes trace records for one scenario
// while the test reads what reaches the debugger.
#include "UtilLib/RuntimeCfg.h"
#include "UtilLib/TraceCallSite.h"
#include "UtilLib/TraceMessage.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cwchar>
#include <string>

using utillib::ConfigSwitch;
using utillib::DeclareTraceSwitch;
using utillib::GetTraceOutputMask;
using utillib::RuntimeCfg;
using utillib::SetSwitchValue;
using utillib::SetTraceOutputMask;
using utillib::SwitchKindInt;
using utillib::TraceLevelError;
using utillib::TraceLevelInfo;
using utillib::TraceLevelVerbose;
using utillib::TraceLevelWarning;
using utillib::TraceMessage;
using utillib::TraceOutputDebugger;
using utillib::TraceOutputLogFile;
using utillib::WriteTraceOutput;

namespace {

using win32::UniqueEventSource;

// Whatever config.xml says: GlobalTrace admits warnings, the child's own
// switch info; "QuietTrace" keeps its declared 0.
HRESULT ChildOverrides(RuntimeCfg*, RuntimeCfg* next)
{
    SetSwitchValue(next->GetDiagnostics(), L"GlobalTrace", TraceLevelWarning, SwitchKindInt);
    SetSwitchValue(next->GetDiagnostics(), L"ChildTrace", TraceLevelInfo, SwitchKindInt);
    return S_OK;
}

// The names must match those in ChildOverrides, which is how this switch gets its info level.
ConfigSwitch g_childTrace = DeclareTraceSwitch(L"ChildTrace");
ConfigSwitch g_quietTrace = DeclareTraceSwitch(L"QuietTrace");

// The record ends when the call returns, so two calls in a row make two separate records, not one
// record with two texts.
void Print(int level, const wchar_t* format, const wchar_t* argument)
{
    TraceMessage record(level, true, __FILE__, __LINE__);
    record.Print(format, argument);
}

// The result becomes the exit code: 0 for a scenario that ran, 2 for an unknown name. wmain itself
// returns 1 when no name is given.
int RunScenario(const wchar_t* name)
{
    if (std::wcscmp(name, L"print") == 0) {
        TraceMessage record(TraceLevelInfo, true, __FILE__, __LINE__);
        record.Print(L"hello %s %d\r\n", L"world", 5);
        return 0;
    }
    if (std::wcscmp(name, L"empty") == 0) {
        Print(TraceLevelError, L"%s", L"");
        TraceMessage record(TraceLevelError, true, __FILE__, __LINE__);
        // A null text with a nonzero length, then an empty text, go through the same record as the
        // real text after them, so the output shows whether the record still works. The 7 counts
        // "after" and the line end.
        record.Write(nullptr, 5);
        record.Write(L"", 0);
        record.Write(L"after\r\n", 7);
        return 0;
    }
    if (std::wcscmp(name, L"long") == 0) {
        // With its line end the text has 2002 characters. The short record after it shows whether
        // a long one disturbs the next.
        std::wstring text(2000, L'a');
        text += L"\r\n";
        Print(TraceLevelInfo, L"%s", text.c_str());
        Print(TraceLevelInfo, L"%s", L"next\r\n");
        return 0;
    }
    if (std::wcscmp(name, L"fits") == 0) {
        // 1021 letters and the line end make 1023 characters, or 1024 with the terminating null.
        std::wstring text(1021, L'b');
        text += L"\r\n";
        Print(TraceLevelInfo, L"%s", text.c_str());
        return 0;
    }
    if (std::wcscmp(name, L"mask") == 0) {
        // The same call is made under three masks in turn, each text naming the outcome expected
        // for the debugger. Lengths are passed without the terminating null: "hidden" and its line
        // end make 8.
        SetTraceOutputMask(0);
        WriteTraceOutput(L"hidden\r\n", 8);
        SetTraceOutputMask(TraceOutputLogFile);
        WriteTraceOutput(L"file only\r\n", 11);
        SetTraceOutputMask(TraceOutputDebugger);
        WriteTraceOutput(L"shown\r\n", 7);
        {
            // A record always reaches the debugger, whatever the mask was.
            SetTraceOutputMask(0);
            TraceMessage record(TraceLevelError, false, __FILE__, __LINE__);
            record.Print(L"record\r\n");
        }
        // The record ended with its block, so this write shows whether the mask of 0 set before it
        // is in force again.
        WriteTraceOutput(L"hidden again\r\n", 14);
        return 0;
    }
    if (std::wcscmp(name, L"eventsource") == 0) {
        // Declared outside the loop so that the handle outlives the records that borrow it.
        UniqueEventSource source(::RegisterEventSourceW(nullptr, L"UtilLibTest"));
        for (int level : {TraceLevelError, TraceLevelVerbose}) {
            TraceMessage record(level, true, __FILE__, __LINE__);
            record.SetEventSource(source.get(), 1000);
            record.Print(L"event level %d\r\n", level);
        }
        return 0;
    }
    if (std::wcscmp(name, L"callsite") == 0) {
        // Both switches get the same levels, so a difference in the output comes from the switches
        // alone.
        for (int level = TraceLevelError; level <= TraceLevelVerbose; ++level) {
            UTIL_TRACE(g_childTrace, level, L"child %d\r\n", level);
            UTIL_TRACE(g_quietTrace, level, L"quiet %d\r\n", level);
        }
        // Nothing is formatted for a message that is not admitted.
        int formatted = 0;
        // Counts how often a message argument is evaluated. If the refused message skips its
        // argument, the admitted one prints "formatted 1"; if not, it prints "formatted 2".
        auto count = [&formatted] { return ++formatted; };
        UTIL_TRACE(g_quietTrace, TraceLevelVerbose, L"never %d\r\n", count());
        UTIL_TRACE(g_childTrace, TraceLevelInfo, L"formatted %d\r\n", count());
        // Between records the mask is what applying the configuration left: debugger only.
        ::OutputDebugStringW(GetTraceOutputMask() == TraceOutputDebugger ? L"mask 2" : L"mask other");
        return 0;
    }
    return 2;
}

}  // namespace

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {nullptr, nullptr, nullptr, ChildOverrides};

// The two markers enclose the scenario's output, so the reader can tell it from other debugger
// strings of the process. The end marker is written for an unknown scenario too, but neither
// appears when the argument is missing.
int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 1;
    ::OutputDebugStringW(L"<begin>");
    int result = RunScenario(argv[1]);
    ::OutputDebugStringW(L"<end>");
    return result;
}
