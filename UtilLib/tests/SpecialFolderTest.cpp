/*
 * Checks folder lookup by kind number and the making of folder chains against the real file
 * system. Expected paths are built from the program folder and the shell's own answer, so the
 * lookup is not compared with itself. Two tests start their threads behind a shared counter, so
 * that the calls overlap, and the main thread judges the results after joining them.
 */
#include "UtilLib/SpecialFolder.h"
#include "UtilLib/tests/ScopedCleanup.h"
#include "UtilLib/tests/TestHostHooks.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace utillib {

namespace {

// A failed lookup is recorded without ending the test. The buffer starts zeroed, so the result is
// then an empty string if the call wrote nothing.
std::wstring FolderOf(int kind, bool create = false)
{
    wchar_t path[MAX_PATH] = {};
    HRESULT hr = GetSpecialFolder(kind, path, create);
    EXPECT_EQ(S_OK, hr) << "kind " << kind;
    return path;
}

std::wstring CommonAppData()
{
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(::SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_APPDATA, FALSE));
    return path;
}

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first check a
// missing path would pass for a folder.
bool IsFolder(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TEST(SpecialFolder, KindsOutsideTheTable)
{
    // The marker text shows that a refused kind leaves the caller's buffer alone. 0 and 15 lie
    // just outside the kinds 1 to 14.
    wchar_t path[MAX_PATH] = L"untouched";
    for (int kind : {0, 15, -1, 100}) {
        EXPECT_EQ(E_INVALIDARG, GetSpecialFolder(kind, path, false)) << kind;
        EXPECT_STREQ(L"untouched", path);
    }
}

TEST(SpecialFolder, EveryKind)
{
    const std::wstring program = testsupport::ProgramFolder();
    const std::wstring product = CommonAppData() + L"\\Tarnell Systems\\" + kTestProductFolder + L"\\";
    struct Case {
        int kind;
        std::wstring path;
    };
    const Case cases[] = {
        {1, program},
        {2, program},
        {3, program + L"WebServer\\"},
        {4, program + L"Components\\"},
        {5, product},
        {6, program},
        {7, product + L"Log\\"},
        {8, product + L"FileDepot\\"},
        {9, product + L"ImageCache\\"},
        {10, CommonAppData() + L"\\Tarnell Systems\\Setup\\"},
        {11, product},
        {12, product},
        {13, product + L"MiniDumps\\"},
        {14, program + L"Support\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::wstring path = FolderOf(c.kind);
        EXPECT_EQ(0, ::lstrcmpiW(c.path.c_str(), path.c_str())) << "want " << c.path << "\n got " << path;
        // Ends the test here, since back() on an empty string is undefined.
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(L'\\', path.back());
    }
}

TEST(SpecialFolder, CachedPathIsKeptAndCreateMakesTheChainAgain)
{
    std::wstring log = FolderOf(SpecialFolderLog, true);
    ASSERT_TRUE(IsFolder(log));
    ASSERT_TRUE(::RemoveDirectoryW(log.c_str()));
    // Cuts the four characters of "Log\" to get the parent. Its removal is not checked: a product
    // folder with other contents stays, and then only the last level has to be made again.
    std::wstring product = log.substr(0, log.size() - 4);
    ::RemoveDirectoryW(product.c_str());

    EXPECT_EQ(log, FolderOf(SpecialFolderLog, false));
    EXPECT_FALSE(IsFolder(log)) << "without the create flag nothing is made";
    EXPECT_EQ(log, FolderOf(SpecialFolderLog, true));
    EXPECT_TRUE(IsFolder(log));
}

TEST(SpecialFolder, ThreadsSeeOnlyCompletePaths)
{
    constexpr int kThreads = 16;
    std::atomic<int> ready {0};
    // Sized before the threads start, and each thread writes its own element, so no lock is
    // needed. A failed lookup leaves the element empty, which fails the comparison below.
    std::vector<std::wstring> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread counts itself in and then waits for the count to reach 16, so none calls
            // the lookup before all are running.
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(GetSpecialFolder(SpecialFolderMiniDumps, path, false)))
                seen[t] = path;
        });
    }
    for (auto& thread : threads)
        thread.join();
    const std::wstring expected = CommonAppData() + L"\\Tarnell Systems\\" + kTestProductFolder + L"\\MiniDumps\\";
    for (const auto& path : seen)
        EXPECT_EQ(0, ::lstrcmpiW(expected.c_str(), path.c_str())) << path;
}

TEST(CreateFolderChain, MakesEveryMissingFolder)
{
    testsupport::TempFolder temp(L"folderchain");
    ASSERT_TRUE(temp.Created());
    std::wstring root = temp.Path() + L"\\";
    const std::wstring file = root + L"plainfile";
    struct Case {
        std::wstring path;
        std::wstring deepest;
    };
    // A trailing backslash adds no level, and forward slashes separate levels as backslashes do.
    const Case cases[] = {
        {root + L"a\\b\\c", root + L"a\\b\\c"}, {root + L"d\\e\\", root + L"d\\e"},
        {root + L"f/g/h", root + L"f\\g\\h"}, {root + L"a\\b\\c", root + L"a\\b\\c"},  // everything there already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(S_OK, CreateFolderChain(c.path.c_str()));
        EXPECT_TRUE(IsFolder(c.deepest));
    }
    EXPECT_EQ(E_INVALIDARG, CreateFolderChain(L""));

    // A file where a folder should be: the creation below it fails.
    ASSERT_TRUE(
        win32::UniqueKernelHandle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
    // A failing HRESULT has its top bit set and so is negative; which error comes back is left
    // open.
    EXPECT_LT(CreateFolderChain((file + L"\\sub").c_str()), 0);
}

TEST(CreateFolderChain, FoldersMadeByOthersMeanwhileCountAsMade)
{
    testsupport::TempFolder temp(L"folderrace");
    ASSERT_TRUE(temp.Created());
    std::wstring root = temp.Path() + L"\\";
    for (int round = 0; round < 10; ++round) {
        std::wstring deep = root + L"r" + std::to_wstring(round) + L"\\one\\two\\three\\four";
        // Removes the chain from the deepest folder up, as only empty folders can be removed. With
        // root "T\" the paths go from "T\r0\one\two\three\four" up to "T\r0"; the next cut gives
        // "T", shorter than root, and the loop stops before the temporary folder itself.
        ScopeExit removeRound([&] {
            std::wstring folder = deep;
            while (folder.size() > root.size()) {
                ::RemoveDirectoryW(folder.c_str());
                folder.erase(folder.find_last_of(L'\\'));
            }
        });
        constexpr int kThreads = 12;
        std::atomic<int> ready {0};
        // Starts as a failure, so a result that was not stored cannot count as success.
        std::vector<HRESULT> results(kThreads, E_FAIL);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                ++ready;
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                results[t] = CreateFolderChain(deep.c_str());
            });
        }
        for (auto& thread : threads)
            thread.join();
        for (HRESULT hr : results)
            EXPECT_EQ(S_OK, hr);
        EXPECT_TRUE(IsFolder(deep));
    }
}

}  // namespace utillib
