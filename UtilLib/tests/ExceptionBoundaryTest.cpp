// The library's exception boundaries under memory exhaustion: trace calls,
// declarations, bound functions and the trace log answer a failed allocation
// with their own result (a dropped line, an undeclared switch, an HRESULT, a
// log that is not open) instead of throwing.
//
// This program replaces the global allocation functions (a standard C++
// replacement, linked statically) so that one thread's allocations can be
// refused on request.
#include "UtilLib/BoundApi.h"
#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/TraceLog.h"
#include "UtilLib/TraceMessage.h"
#include "UtilLib/tests/TestHostHooks.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <new>
#include <string>

namespace {

std::atomic<DWORD> g_refusingThread {0};
std::atomic<int> g_refusedCount {0};

}  // namespace

void* operator new(std::size_t size)
{
    if (g_refusingThread.load() == ::GetCurrentThreadId()) {
        ++g_refusedCount;
        throw std::bad_alloc();
    }
    if (void* block = ::HeapAlloc(::GetProcessHeap(), 0, size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    if (block != nullptr)
        ::HeapFree(::GetProcessHeap(), 0, block);
}

void operator delete(void* block, std::size_t) noexcept
{
    if (block != nullptr)
        ::HeapFree(::GetProcessHeap(), 0, block);
}

namespace utillib {

namespace {

// Refuses every allocation of the calling thread while it lives, and counts
// the refusals so a test can tell that the code under test did allocate.
class RefuseAllocations {
public:
    RefuseAllocations() noexcept
    {
        g_refusedCount = 0;
        g_refusingThread = ::GetCurrentThreadId();
    }
    ~RefuseAllocations() { g_refusingThread = 0; }
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;

    int Refused() const noexcept { return g_refusedCount.load(); }
};

using win32::UniqueEventSource;

}  // namespace

TEST(ExceptionBoundary, ARecordWhoseEventCannotBeBoundStillReturns)
{
    // The event output binds ReportEventW on first use, which allocates.
    UniqueEventSource source(::RegisterEventSourceW(nullptr, L"UtilLibTest"));
    ASSERT_TRUE(source);
    int refused = 0;
    {
        TraceMessage record(TraceLevelError, false, __FILE__, __LINE__);
        record.SetEventSource(source.get(), 1000);
        RefuseAllocations refuse;
        record.Print(L"%s\r\n", L"out of memory");
        record.Write(L"again\r\n", 7);
        refused = refuse.Refused();
    }
    EXPECT_GT(refused, 0) << "binding the event output allocates";

    // Nothing was left half bound: with memory back, it binds.
    TraceMessage record(TraceLevelError, false, __FILE__, __LINE__);
    record.SetEventSource(source.get(), 1000);
    record.Print(L"%s\r\n", L"memory back");
}

TEST(ExceptionBoundary, BoundFunctionAnswersOutOfMemoryAndBindsLater)
{
    BoundApi api("GetTickCount", L"kernel32.dll");
    // Any earlier value, to see that a failed resolution clears it.
    FARPROC function = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTickCount");
    ASSERT_NE(nullptr, function);
    {
        RefuseAllocations refuse;
        EXPECT_EQ(E_OUTOFMEMORY, api.Resolve(&function));
        EXPECT_GT(refuse.Refused(), 0);
    }
    EXPECT_EQ(nullptr, function);
    EXPECT_EQ(S_OK, api.Resolve(&function));
    EXPECT_NE(nullptr, function);
}

TEST(ExceptionBoundary, DeclarationThatCannotAllocateLeavesTheSwitchUndeclared)
{
    // A name longer than any short-string buffer, so that looking it up allocates.
    const wchar_t* name = L"ExceptionBoundary.SwitchDeclaredWithoutMemory";
    ConfigSwitch sw;
    int refused = 0;
    {
        RefuseAllocations refuse;
        sw = DeclareIntSwitch(name, 7);
        refused = refuse.Refused();
    }
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(sw.IsDeclared());
    EXPECT_EQ(0, SwitchLevel(sw));

    // The failed declaration added nothing: a later one adds the default.
    DeclareIntSwitch(sw, name, 7);
    ASSERT_TRUE(sw.IsDeclared());
    EXPECT_EQ(7, sw.GetValue().value);
}

TEST(ExceptionBoundary, TraceLogThatCannotBeSetUpIsNotOpenAndDropsLines)
{
    TraceLogSettings settings;
    settings.name = TraceLogModuleName {L"ExceptionBoundaryLogWithALongName", L"_exe"};
    // A folder that does not exist: whatever happens, no file is left behind.
    settings.folder = L"C:\\UtilLibExceptionBoundaryNoSuchFolder\\";
    settings.open = true;
    int refused = 0;
    {
        RefuseAllocations refuse;
        TraceLog log(settings);
        EXPECT_FALSE(log.IsOpen());
        EXPECT_FALSE(log.WriteLine(L"dropped", 7));
        refused = refuse.Refused();
    }
    EXPECT_GT(refused, 0);
}

}  // namespace utillib
