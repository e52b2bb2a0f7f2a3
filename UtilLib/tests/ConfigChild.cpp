// A program that starts like Lumora: the configuration object, a host object,
// the first switch (which loads config.xml beside the program), the core
// switches, the trace log, then the remaining declarations. It prints the
// order of those stages and the switches named on its command line.
#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/InitOrder.h"
#include "UtilLib/RuntimeCfg.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "UtilLib/tests/ConfigChildStages.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

using utillib::ConfigSwitch;
using utillib::DeclareBoolSwitch;
using utillib::DeclareIntSwitch;
using utillib::DeclareTraceSwitch;
using utillib::IsConfigLoaded;
using utillib::RuntimeCfg;
using utillib::SetSwitchValue;
using utillib::SwitchKindTrace;
using utillib::SwitchMap;

namespace {

const wchar_t* g_stages[16];
int g_stageCount = 0;
int g_loadedAt[16];

HRESULT ChildOverrides(RuntimeCfg*, RuntimeCfg* next)
{
    SetSwitchValue(next->GetDiagnostics(), L"GlobalTrace", 3, SwitchKindTrace);
    SetSwitchValue(next->GetDiagnostics(), L"Child.Override", 3, SwitchKindTrace);
    return S_OK;
}

struct Stage {
    Stage(const wchar_t* name, void (*run)())
    {
        if (run)
            run();
        RecordConfigChildStage(name);
    }
};

ConfigSwitch g_first, g_global, g_hresult, g_outputToLog, g_bool, g_int;

// This program's own slots between the library's priorities, where Lumora
// builds its host objects and declares its first switch.
constexpr int kHostObjectsPriority = 1100;
constexpr int kFirstSwitchPriority = 1200;
static_assert(UTILLIB_INIT_RUNTIME_CFG < kHostObjectsPriority && kHostObjectsPriority < kFirstSwitchPriority &&
        kFirstSwitchPriority < UTILLIB_INIT_CORE_SWITCHES,
    "host objects and the first switch come between the configuration object and the core switches");

Stage s_hostStage UTILLIB_INIT_PRIORITY(kHostObjectsPriority) = Stage(L"host", nullptr);
Stage s_firstStage UTILLIB_INIT_PRIORITY(kFirstSwitchPriority) = Stage(
    L"first", [] { DeclareTraceSwitch(g_first, L"Child.First"); });
Stage s_coreStage UTILLIB_INIT_PRIORITY(UTILLIB_INIT_CORE_SWITCHES) = Stage(L"core", [] {
    DeclareTraceSwitch(g_global, L"GlobalTrace");
    DeclareTraceSwitch(g_hresult, L"HResultTrace");
    DeclareBoolSwitch(g_outputToLog, L"OutputToLog", false);
});
Stage s_logStage UTILLIB_INIT_PRIORITY(UTILLIB_INIT_TRACE_LOG) = Stage(L"tracelog", nullptr);
Stage s_restStage(L"rest", [] {
    DeclareBoolSwitch(g_bool, L"Child.Bool", true);
    DeclareIntSwitch(g_int, L"Child.Int", 17);
});

}  // namespace

const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {nullptr, nullptr, nullptr, ChildOverrides};

void RecordConfigChildStage(const wchar_t* stage)
{
    if (g_stageCount < 16) {
        g_loadedAt[g_stageCount] = IsConfigLoaded() ? 1 : 0;
        g_stages[g_stageCount++] = stage;
    }
}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"--parse") == 0) {
        // What the reader traces for a file that does not parse.
        RuntimeCfg cfg;
        OutputDebugStringW(L"<begin>");
        HRESULT hr = cfg.ReadFile(argv[2]);
        OutputDebugStringW(L"<end>");
        return static_cast<int>(hr);
    }
    std::wprintf(L"order");
    for (int i = 0; i < g_stageCount; ++i)
        std::wprintf(L" %ls:%d", g_stages[i], g_loadedAt[i]);
    std::wprintf(L"\nloaded %d\n", IsConfigLoaded() ? 1 : 0);
    const SwitchMap& map = RuntimeCfg::Instance().GetDiagnostics().Switches();
    for (int i = 1; i < argc; ++i) {
        auto it = map.find(argv[i]);
        if (it == map.end())
            std::wprintf(L"%ls missing\n", argv[i]);
        else
            std::wprintf(L"%ls %d %d %ls\n", argv[i], it->second.kind, it->second.value, it->second.text);
    }
    return 0;
}
