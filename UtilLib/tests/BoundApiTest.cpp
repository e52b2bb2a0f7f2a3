/*
 * Checks how a function is bound from a DLL at run time, using copies of a fixture DLL placed in
 * temporary folders. The tests tell three outcomes of Resolve apart: S_OK with a pointer, S_FALSE
 * with null for something missing that a later call may find, and a negative code that stays
 * final. Whether a library is really in the process is read from Windows, not from the object
 * under test. Locals are declared in a fixed order: the folder first and the binding after it, so
 * that the library is unloaded before its file is deleted.
 */
#include "UtilLib/BoundApi.h"
#include "UtilLib/ApiBinder.h"
#include "UtilLib/tests/ScopedCleanup.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace utillib {

namespace {

using FixtureFunction = int();

std::wstring FixturePath()
{
    return testsupport::ProgramFolder() + L"boundfixture.dll";
}

// Asking for the handle adds no reference, so the check does not disturb the load counts that the
// tests rely on.
bool IsLoaded(const std::wstring& path)
{
    return ::GetModuleHandleW(path.c_str()) != nullptr;
}

// A copy of the fixture DLL under a name of its own, so each test sees its
// own module whatever the others loaded.
class FixtureCopy {
public:
    explicit FixtureCopy(const wchar_t* name) : folder_(L"boundapi"), path_(folder_.File(name)) {}
    // Kept apart from the constructor so that a test can have the path while no file is there yet.
    // An existing file is overwritten.
    bool Create() const { return ::CopyFileW(FixturePath().c_str(), path_.c_str(), FALSE) != FALSE; }
    const std::wstring& Path() const { return path_; }
    std::wstring Folder() const { return folder_.Path() + L"\\"; }

private:
    // Must stay declared before path_, whose initialiser calls it; members are built in
    // declaration order.
    testsupport::TempFolder folder_;
    std::wstring path_;
};

}  // namespace

TEST(BoundApi, BindsByNameAndCalls)
{
    FixtureCopy copy(L"bound_byname.dll");
    ASSERT_TRUE(copy.Create());
    BoundApi api("FixtureAnswer", copy.Path().c_str());
    FixtureFunction* function = nullptr;
    EXPECT_EQ(S_OK, api.Resolve(&function));
    ASSERT_NE(nullptr, function);
    EXPECT_EQ(42, function());
    // Bound: later calls answer the same without loading again.
    FixtureFunction* again = nullptr;
    EXPECT_EQ(S_OK, api.Resolve(&again));
    EXPECT_EQ(function, again);
}

TEST(BoundApi, BindsAnOrdinalOnlyExport)
{
    FixtureCopy copy(L"bound_ordinal.dll");
    ASSERT_TRUE(copy.Create());
    // The argument is typed as a WORD to select binding by ordinal; the fixture's export number 5
    // answers 7.
    BoundApi api(WORD {5}, copy.Path().c_str());
    FixtureFunction* function = nullptr;
    EXPECT_EQ(S_OK, api.Resolve(&function));
    ASSERT_NE(nullptr, function);
    EXPECT_EQ(7, function());

    BoundApi byName("FixtureByOrdinal", copy.Path().c_str());
    EXPECT_EQ(S_FALSE, byName.Resolve(&function)) << "exported without a name";
    // The pointer still held the function bound above, so null here shows that a failed Resolve
    // clears it.
    EXPECT_EQ(nullptr, function);
}

TEST(BoundApi, AbsentLibraryIsRetriedUntilItAppears)
{
    FixtureCopy copy(L"bound_late.dll");
    BoundApi api("FixtureAnswer", copy.Path().c_str());
    // Starts as a non-null dummy, so the null check below proves that Resolve wrote to it.
    FixtureFunction* function = reinterpret_cast<FixtureFunction*>(1);
    EXPECT_EQ(S_FALSE, api.Resolve(&function));
    EXPECT_EQ(nullptr, function);
    // A second miss must not turn the state final, or the bind after the file is created would
    // fail.
    EXPECT_EQ(S_FALSE, api.Resolve(&function));

    ASSERT_TRUE(copy.Create());
    EXPECT_EQ(S_OK, api.Resolve(&function));
    ASSERT_NE(nullptr, function);
    EXPECT_EQ(42, function());
}

TEST(BoundApi, LibraryInAFolderNotMadeYetIsRetried)
{
    // A missing folder on the way counts as a missing library, not as a final failure.
    FixtureCopy copy(L"bound_laterfolder.dll");
    // The copy only lends its temporary folder here; its own file is never created.
    std::wstring folder = copy.Folder() + L"notyet\\";
    std::wstring path = folder + L"bound_laterfolder.dll";
    // Runs after the library is unloaded, before the copy's folder goes.
    ScopeExit removeLater([&] {
        ::DeleteFileW(path.c_str());
        ::RemoveDirectoryW(folder.c_str());
    });
    BoundApi api("FixtureAnswer", path.c_str());
    FixtureFunction* function = nullptr;
    EXPECT_EQ(S_FALSE, api.Resolve(&function));
    EXPECT_EQ(nullptr, function);

    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(::CopyFileW(FixturePath().c_str(), path.c_str(), FALSE));
    EXPECT_EQ(S_OK, api.Resolve(&function));
    ASSERT_NE(nullptr, function);
    EXPECT_EQ(42, function());
    EXPECT_EQ(S_OK, api.Unload());
}

TEST(BoundApi, MissingExportKeepsTheModuleAndRetriesOnlyTheLookup)
{
    FixtureCopy copy(L"bound_noexport.dll");
    ASSERT_TRUE(copy.Create());
    {
        BoundApi api("NotExported", copy.Path().c_str());
        FixtureFunction* function = nullptr;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(S_FALSE, api.Resolve(&function));
            EXPECT_EQ(nullptr, function);
            EXPECT_TRUE(IsLoaded(copy.Path()));
        }
        // Loaded once: one unload frees it, although the lookup ran three times.
        EXPECT_EQ(S_OK, api.Unload());
        EXPECT_FALSE(IsLoaded(copy.Path()));
        // Nothing is held any more, which Unload reports as S_FALSE.
        EXPECT_EQ(S_FALSE, api.Unload());
        // The lookup fails again, but the module is loaded anew and left in place, which gives the
        // destructor below something to free.
        EXPECT_EQ(S_FALSE, api.Resolve(&function));
        EXPECT_TRUE(IsLoaded(copy.Path()));
    }
    // The destructor frees the library.
    EXPECT_FALSE(IsLoaded(copy.Path()));
}

TEST(BoundApi, UnloadThenResolveBindsAgain)
{
    FixtureCopy copy(L"bound_reload.dll");
    ASSERT_TRUE(copy.Create());
    BoundApi api("FixtureAnswer", copy.Path().c_str());
    FixtureFunction* function = nullptr;
    ASSERT_EQ(S_OK, api.Resolve(&function));
    EXPECT_EQ(S_OK, api.Unload());
    EXPECT_FALSE(IsLoaded(copy.Path()));

    // A separate pointer, because the first one points into unmapped code after the unload. The
    // two are not compared, as the DLL may load at another address.
    FixtureFunction* rebound = nullptr;
    EXPECT_EQ(S_OK, api.Resolve(&rebound));
    ASSERT_NE(nullptr, rebound);
    EXPECT_EQ(42, rebound());
    EXPECT_TRUE(IsLoaded(copy.Path()));
}

TEST(BoundApi, OtherLoadErrorsAreFinal)
{
    // A file that is not a DLL fails for another reason than a missing module.
    testsupport::TempFolder folder(L"boundapi_bad");
    std::wstring path = folder.File(L"notadll.dll");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "not a program"));

    BoundApi api("Anything", path.c_str());
    FARPROC function = nullptr;
    HRESULT first = api.Resolve(&function);
    // Below zero rules out both S_OK (0) and S_FALSE (1), so this is a real failure code. Once the
    // file is deleted, a fresh attempt would find the library missing and give S_FALSE; getting
    // the same code again therefore shows that the first result was kept.
    EXPECT_LT(first, 0);
    EXPECT_EQ(nullptr, function);
    ::DeleteFileW(path.c_str());
    // Final: nothing is tried again, even now the file is gone.
    EXPECT_EQ(first, api.Resolve(&function));
}

TEST(BoundApi, ManyThreadsResolveOneFunctionOnce)
{
    FixtureCopy copy(L"bound_threads.dll");
    ASSERT_TRUE(copy.Create());
    BoundApi api("FixtureAnswer", copy.Path().c_str());
    constexpr int kThreads = 16;
    std::atomic<int> ready {0};
    std::vector<FixtureFunction*> results(kThreads, nullptr);
    std::vector<HRESULT> states(kThreads, E_FAIL);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it; each thread then
        // writes its own elements of the two vectors.
        threads.emplace_back([&, t] {
            ++ready;
            // Holds the threads until all 16 have started, so that their calls to Resolve overlap
            // as much as possible.
            while (ready.load() < kThreads)
                std::this_thread::yield();
            states[t] = api.Resolve(&results[t]);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(S_OK, states[t]);
        EXPECT_EQ(results[0], results[t]);
    }
    ASSERT_NE(nullptr, results[0]);
    EXPECT_EQ(42, results[0]());
    // The library was loaded by one thread only.
    EXPECT_EQ(S_OK, api.Unload());
    // Windows counts the loads of a module, so a second load by another thread would keep it in
    // the process after this single unload.
    EXPECT_FALSE(IsLoaded(copy.Path()));
}

TEST(BoundApi, BareNamesLoadFromTheSystemFolderOnly)
{
    // A DLL of that name in the current directory is never picked up.
    FixtureCopy copy(L"bound_cwd_only.dll");
    ASSERT_TRUE(copy.Create());
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    // The current directory belongs to the whole process, so the outcome is stored and checked
    // only after the old one is set again.
    ASSERT_TRUE(::SetCurrentDirectoryW(copy.Folder().c_str()));
    FixtureFunction* function = nullptr;
    HRESULT hr;
    {
        BoundApi api("FixtureAnswer", L"bound_cwd_only.dll");
        hr = api.Resolve(&function);
    }
    ::SetCurrentDirectoryW(previous);
    EXPECT_EQ(S_FALSE, hr);
    EXPECT_EQ(nullptr, function);

    // A system library by its bare name still binds.
    BoundApi system("GetTickCount", L"kernel32.dll");
    FARPROC tick = nullptr;
    EXPECT_EQ(S_OK, system.Resolve(&tick));
    // kernel32 is present in every Windows process, so its export address can be looked up
    // independently and compared.
    EXPECT_EQ(reinterpret_cast<FARPROC>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTickCount")), tick);
}

TEST(ApiBinder, LoadPaths)
{
    wchar_t system[MAX_PATH];
    UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    // The returned length leaves out the terminator, so the string holds exactly the path.
    std::wstring systemFolder(system, length);
    struct Case {
        const wchar_t* folder;
        const wchar_t* library;
        std::wstring path;
    };
    // A bare name goes to the system folder when the folder is empty or null, and is joined to a
    // given folder with a backslash. A name that already has a path, with either kind of slash, is
    // passed through unchanged.
    const Case cases[] = {
        {L"", L"advapi32.dll", systemFolder + L"\\advapi32.dll"},
        {nullptr, L"winhttp.dll", systemFolder + L"\\winhttp.dll"},
        {L"C:\\Tools", L"x.dll", L"C:\\Tools\\x.dll"},
        {L"", L"drivers/Qvrlnk.dll", L"drivers/Qvrlnk.dll"},
        {L"", L"C:\\Lib\\y.dll", L"C:\\Lib\\y.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        std::wstring path;
        ASSERT_TRUE(ApiBinder::BuildLoadPath(c.folder, c.library, path));
        EXPECT_EQ(c.path, path);
    }
}

TEST(ApiBinder, ResolveWithAFolderAndAReplacement)
{
    FixtureCopy copy(L"bound_replaced.dll");
    ASSERT_TRUE(copy.Create());
    // The replacement is stored in the shared instance and would outlast this test, hence the
    // restore below.
    ApiBinder::Instance().SetReplacement(L"bound_original.dll", L"bound_replaced.dll");
    // A name replaced by itself loads as if it had no replacement.
    ScopeExit restore([] { ApiBinder::Instance().SetReplacement(L"bound_original.dll", L"bound_original.dll"); });
    BoundApi api("FixtureAnswer", L"bound_original.dll");
    FARPROC function = nullptr;
    // Only the replacement's file exists in the folder, so success means that the name was
    // exchanged before the load path was used.
    EXPECT_EQ(S_OK, ApiBinder::Instance().Resolve(copy.Folder().c_str(), &function, api));
    EXPECT_NE(nullptr, function);
    EXPECT_TRUE(IsLoaded(copy.Path()));
}

}  // namespace utillib
