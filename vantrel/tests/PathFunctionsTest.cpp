/*
 * Checks path joining at its separator and length limits, the folders read from the running
 * system, and which paths count as absolute.
 */
#include "vantrel/PathFunctions.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantrel;

TEST(JoinPath, PutsExactlyOneBackslashBetweenTheParts)
{
    struct Case {
        const char* base;
        const char* part;
        const char* joined;
    };
    const Case cases[] = {
        {"C:\\a\\", "\\b", "C:\\a\\b"},
        {"C:\\a", "b", "C:\\a\\b"},
        {"C:\\a", "\\b", "C:\\a\\b"},
        {"C:\\a\\", "b\\c.inf", "C:\\a\\b\\c.inf"},
        {"C:\\", "Setup.txt", "C:\\Setup.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.part);
        char buffer[kPathCapacity];
        std::strcpy(buffer, c.base);
        // The return value is the length of the joined path: "C:\a\" and "\b" bring two
        // backslashes, one is dropped, and 6 is returned.
        EXPECT_EQ(static_cast<int>(std::strlen(c.joined)), JoinPath(buffer, sizeof buffer, c.part));
        EXPECT_STREQ(c.joined, buffer);
    }
}

TEST(JoinPath, RefusesWhatDoesNotFitAndLeavesTheBufferAlone)
{
    char buffer[kPathCapacity];
    std::string base(200, 'a');
    std::strcpy(buffer, base.c_str());
    std::string fits(58, 'b');  // 200 + 58 = capacity - 2
    std::string tooLong(59, 'b');
    // 200 + 1 + 59 characters and the terminator need 261 bytes, one more than the capacity of
    // 260. The refused call comes first, because the fitting one needs the unchanged base; it
    // returns 200 + 1 + 58 = 259.
    EXPECT_EQ(-1, JoinPath(buffer, sizeof buffer, tooLong.c_str()));
    EXPECT_EQ(base, buffer);
    EXPECT_EQ(259, JoinPath(buffer, sizeof buffer, fits.c_str()));

    std::string path = base;
    EXPECT_FALSE(JoinPath(path, tooLong));
    EXPECT_EQ(base, path);
}

TEST(PathFunctions, ProgramAndWindowsFolders)
{
    std::string program = GetProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_NE('\\', program.back());
    std::string root = GetWindowsDriveRoot();
    ASSERT_EQ(3u, root.size());
    EXPECT_EQ(":\\", root.substr(1));
    // Position 0 means that the Windows folder starts with the drive root.
    EXPECT_EQ(0u, GetWindowsFolder().find(root));
}

TEST(PathFunctions, AbsolutePaths)
{
    EXPECT_TRUE(IsAbsolutePath("C:\\x\\y.txt"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\share\\y.txt"));
    EXPECT_FALSE(IsAbsolutePath("Logs\\setup.log"));
    // This form and the next depend on the current folder or drive, so they are not absolute.
    EXPECT_FALSE(IsAbsolutePath("C:relative"));
    EXPECT_FALSE(IsAbsolutePath("\\rooted"));
}
