/*
 * Pins down how the command tail and the ini's mode value are read. A table and one very long tail
 * go through ParseCommandTail, which returns mode and log flags together; ModeFromIniValue is
 * tested apart.
 */
#include "vantrel/InstallerSettings.h"
#include "vantrel/SetupLog.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(CommandTail, ModeWordsAndDebugWords)
{
    struct Case {
        const char* tail;
        InstallerMode mode;
        WORD logFlags;
    };
    // With two mode words the last one wins, and text after the mode word is allowed, as in
    // "-installnow".
    const Case cases[] = {
        {"", kModeNone, 0}, {"-install", kModeInstall, 0}, {"-INSTALL", kModeInstall, 0},
        {"-installnow", kModeInstall, 0}, {"-uninstall", kModeUninstall, 0}, {"-Uninstall -install", kModeInstall, 0},
        {"-install -uninstall", kModeUninstall, 0}, {"-d", kModeNone, 0}, {"-dlog", kModeNone, kLogToFile},
        {"-dout", kModeNone, kLogToDebugger}, {"-dlogout -install", kModeInstall, kLogToFile | kLogToDebugger},
        {"-dlog  -dout", kModeNone, kLogToFile | kLogToDebugger},
        {"-DLOG", kModeNone, 0},           // "log" and "out" are searched with their case
        {"-Dlog", kModeNone, kLogToFile},  // but "-d" is any case
        {"install uninstall /install", kModeNone, 0}, {"   -install   ", kModeInstall, 0},
        {"-dinstall", kModeNone, 0},  // a "-d" word is never a mode word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        CommandLineOptions options = ParseCommandTail(c.tail);
        EXPECT_EQ(c.mode, options.mode);
        EXPECT_EQ(c.logFlags, options.logFlags);
    }
}

TEST(CommandTail, LongTailsAndLongWordsAreHandledWhole)
{
    std::string tail(5000, 'x');
    // The long words carry their meaning at the front: "-dlog" followed by 3000 "o" holds "log"
    // but not "out", so only the file flag is due.
    tail += " -dlog" + std::string(3000, 'o') + " -uninstall" + std::string(2000, 'z');
    CommandLineOptions options = ParseCommandTail(tail);
    EXPECT_EQ(kModeUninstall, options.mode);
    EXPECT_EQ(kLogToFile, options.logFlags);
}

TEST(IniMode, FirstCharacterDecides)
{
    EXPECT_EQ(kModeNone, ModeFromIniValue(""));
    EXPECT_EQ(kModeInstall, ModeFromIniValue("Install"));
    EXPECT_EQ(kModeInstall, ModeFromIniValue("i"));
    EXPECT_EQ(kModeUninstall, ModeFromIniValue("Uninstall"));
    // "x" starts neither word, yet it gives uninstall; of the values here only those starting with
    // "i" mean install.
    EXPECT_EQ(kModeUninstall, ModeFromIniValue("x"));
}
