/*
 * Checks temporary folders on the real file system: they are created empty under the user's temp
 * path, hand out wide and narrow paths to their entries, store bytes unchanged, and vanish with
 * their contents when the object is destroyed. Results are compared with direct Windows calls or
 * with the free file functions, so a folder's own methods are not the sole witness. Tests that use
 * a folder first assert that it was created, since the later steps depend on it.
 */
#include "testsupport/TempFolder.h"
#include "testsupport/Files.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

using testsupport::TempFolder;

TEST(TempFolder, IsAFreshFolderBelowTemp)
{
    wchar_t temp[MAX_PATH + 1] = {};
    ASSERT_NE(0u, ::GetTempPathW(MAX_PATH + 1, temp));
    TempFolder first(L"tsfresh");
    // The same prefix while the first folder still exists, so the names must differ by more than
    // the prefix.
    TempFolder second(L"tsfresh");
    ASSERT_TRUE(first.Created());
    ASSERT_TRUE(second.Created());
    EXPECT_NE(first.Path(), second.Path());
    for (const TempFolder* folder : {&first, &second}) {
        // GetTempPathW returns a path with a closing backslash, so a matching prefix means the
        // folder lies below it.
        EXPECT_EQ(0, ::wcsncmp(temp, folder->Path().c_str(), ::wcslen(temp))) << folder->AnsiPath();
        EXPECT_NE(std::wstring::npos, folder->Path().find(L"tsfresh"));
        EXPECT_NE(L'\\', folder->Path().back());
        DWORD attributes = ::GetFileAttributesW(folder->Path().c_str());
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        WIN32_FIND_DATAW data;
        win32::UniqueFindHandle find(::FindFirstFileW(folder->File(L"*").c_str(), &data));
        ASSERT_TRUE(find);
        int entries = 0;
        // FindFirstFileW has already delivered one entry, so it is counted before the next is
        // asked for.
        do {
            ++entries;
        } while (::FindNextFileW(find.get(), &data));
        EXPECT_EQ(2, entries);  // "." and ".." only
    }
}

TEST(TempFolder, NarrowPathsNameTheSameEntries)
{
    TempFolder folder(L"tsansi");
    ASSERT_TRUE(folder.Created());
    EXPECT_EQ(testsupport::ToAnsi(folder.Path()), folder.AnsiPath());
    EXPECT_EQ(folder.AnsiPath() + "\\sub\\a.txt", folder.File("sub\\a.txt"));
    EXPECT_EQ(folder.Path() + L"\\sub\\a.txt", folder.File(L"sub\\a.txt"));

    // Written by one kind of path and looked up by the other, in both directions.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder.File("narrow.txt"), "written narrow"));
    EXPECT_TRUE(folder.Exists(L"narrow.txt"));
    EXPECT_EQ("written narrow", folder.Read(L"narrow.txt"));
    folder.Write(L"wide.txt", "written wide");
    EXPECT_TRUE(testsupport::PathExists(folder.File("wide.txt")));
    EXPECT_EQ("written wide", testsupport::ReadFileBytes(folder.File("wide.txt")));
}

TEST(TempFolder, FilesKeepTheirBytes)
{
    TempFolder folder(L"tsbytes");
    ASSERT_TRUE(folder.Created());
    // Line ends and the byte 0x1A would suffer in text mode, zeros would cut a C string short, and
    // the last case is 70004 bytes long.
    const std::string cases[] = {
        std::string(),
        std::string("line\r\nnext\n\x1a end", 16),
        std::string("\0\xff\xfe\0", 4),
        std::string(70000, 'x') + "tail",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        std::wstring path = folder.Write(L"file.bin", bytes);
        EXPECT_EQ(folder.File(L"file.bin"), path);
        EXPECT_EQ(bytes, folder.Read(L"file.bin"));
    }
    // Writing replaces what was there.
    folder.Write(L"file.bin", "short");
    // The file held 70004 bytes before, so leftovers would show if it were not truncated.
    EXPECT_EQ("short", folder.Read(L"file.bin"));

    EXPECT_FALSE(folder.Exists(L"missing.bin"));
    // A missing file reads like an empty one; Exists tells them apart.
    EXPECT_EQ("", folder.Read(L"missing.bin"));
    EXPECT_FALSE(testsupport::WriteFileBytes(folder.File(L"no\\such\\folder.bin"), "x"));
}

TEST(TempFolder, GoesWithEverythingInside)
{
    std::wstring path;
    {
        TempFolder folder(L"tsgone");
        ASSERT_TRUE(folder.Created());
        path = folder.Path();
        ASSERT_TRUE(::CreateDirectoryW(folder.File(L"sub").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(folder.File(L"sub\\deeper").c_str(), nullptr));
        folder.Write(L"top.txt", "top");
        folder.Write(L"sub\\middle.txt", "middle");
        folder.Write(L"sub\\deeper\\bottom.txt", "bottom");
        folder.Write(L"sub\\readonly.txt", "read only");
        // Windows refuses to delete a file with this attribute, so the cleanup has to deal with it
        // first.
        ASSERT_TRUE(::SetFileAttributesW(folder.File(L"sub\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(folder.Exists(L"sub\\deeper\\bottom.txt"));
    }
    EXPECT_FALSE(testsupport::PathExists(path));
}

TEST(TempFolder, ProgramFolderHoldsThisProgram)
{
    const std::wstring folder = testsupport::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Unlike TempFolder::Path, this path ends with a backslash, so a file name is appended
    // directly.
    EXPECT_EQ(L'\\', folder.back());
    EXPECT_TRUE(testsupport::PathExists(folder + L"testsupport_tests.exe"));
}
