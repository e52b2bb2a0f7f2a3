/*
 * Checks that a settings change, received by one hidden window, drops the cached theme colours,
 * fonts and shield icon, refreshes the framework windows and calls the registered listeners. Fake
 * theme functions and a fake icon loader replace the system's, so a fresh read shows up as a new
 * colour or a higher count. The tests fill a cache, send WM_SETTINGCHANGE directly to the
 * watcher's window, and compare the state before and after. Fixture setup starts the application
 * first, and teardown removes the fakes before shutting it down.
 */
#include "tesk/core/windows/SystemSettingsWatcher.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/graphics/ColorCaches.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/IconHandle.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ProbeElement;
using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

// Theme functions whose colours change on every read, so a re-read shows.
HWND g_themeWindow = nullptr;
int g_themeReads = 0;

// Keeps the window so that a test can compare it with the watcher's. The handle only has to be
// non-null; the fakes never look at it.
HTHEME WINAPI FakeOpenThemeData(HWND window, LPCWSTR)
{
    g_themeWindow = window;
    return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(1));
}

HRESULT WINAPI FakeCloseThemeData(HTHEME)
{
    return S_OK;
}

// The count becomes the red part: the first read gives RGB(1, 0, 0), the next RGB(2, 0, 0). Two
// equal colours in a row therefore mean that the second came from the cache.
HRESULT WINAPI FakeGetThemeColor(HTHEME, int, int, int, COLORREF* color)
{
    *color = RGB(++g_themeReads, 0, 0);
    return S_OK;
}

class SystemSettingsWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The watcher and the caches it drops are singletons: built under an
        // application, the shutdown in TearDown frees them again.
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ThemeFunctions functions;
        functions.openThemeData = &FakeOpenThemeData;
        functions.closeThemeData = &FakeCloseThemeData;
        functions.getThemeColor = &FakeGetThemeColor;
        fakeTheme_ = functions;
        SetThemeFunctionsForTesting(&fakeTheme_);
        // Theme colour lookups now ask the watcher for their window, which is how a lookup comes
        // to create it.
        SetThemeColorWindowSource(&GetSettingsWatcherWindow);
    }
    void TearDown() override
    {
        SetThemeColorWindowSource(nullptr);
        SetThemeFunctionsForTesting(nullptr);
        // Messages still queued for the test's windows are dispatched while the application is up.
        PumpMessages();
        TeskApplication::Shutdown();
    }

    // A member, not a local of SetUp: its address is handed out there and withdrawn in TearDown,
    // so it has to live through the whole test.
    ThemeFunctions fakeTheme_;
};

TEST_F(SystemSettingsWatcherTest, TheFirstThemeColourLookupCreatesTheHiddenWindow)
{
    // This query does not create the watcher, so it can be asked before the first use without
    // changing the result.
    EXPECT_FALSE(IsSystemSettingsWatcherCreated());
    const COLORREF color = GetCachedThemeColor(0);
    EXPECT_EQ(RGB(1, 0, 0), color);
    ASSERT_TRUE(IsSystemSettingsWatcherCreated());
    const HWND window = GetSettingsWatcherWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, g_themeWindow);
    EXPECT_FALSE(IsWindowVisible(window));
    // The window has to be top-level, because Windows does not deliver broadcasts such as
    // WM_SETTINGCHANGE to child windows.
    EXPECT_FALSE(IsChildWindow(window));
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    EXPECT_STREQ(MakeUniqueClassName(L"__Tesk_WndClass_SystemSettingsWatcher").CStr(), className);
}

// WM_SETTINGCHANGE is sent straight to the watcher's window: a broadcast
// would reach the windows of every test program running beside this one.
TEST_F(SystemSettingsWatcherTest, ASettingsChangeDropsTheCachesAndRefreshesEveryWindow)
{
    const COLORREF before = GetCachedThemeColor(2);
    EXPECT_EQ(before, GetCachedThemeColor(2));  // cached

    FontRef font;
    ASSERT_TRUE(font.Assign(L"Tahoma", 9.0f, false, 400, false));
    ASSERT_NE(nullptr, font.GetHandle());
    // Counted after GetHandle has made the font, so this one is included. With n live fonts here,
    // the change leaves n - 1 and the next GetHandle brings the count back to n.
    const int32_t liveFonts = GetLiveHFontCount();

    TestFrameWindow window;
    window.AddChild(new ProbeElement());
    ASSERT_TRUE(window.Create());
    PumpMessages();
    // Taken after pumping, and the journal is cleared too, so layouts and entries from creating
    // the window are not counted as effects of the change.
    const int layouts = window.performLayoutCount;
    window.journal.clear();

    // Sending to a window of the same thread runs its procedure before the call returns, so the
    // checks below need no message loop.
    SendMessageW(GetSettingsWatcherWindow(), WM_SETTINGCHANGE, 0, 0);

    EXPECT_NE(before, GetCachedThemeColor(2));
    EXPECT_FALSE(font.GetCachedFont()->HasHandle());
    EXPECT_EQ(liveFonts - 1, GetLiveHFontCount());
    EXPECT_NE(nullptr, font.GetHandle()) << "a new font on next use";
    EXPECT_EQ(liveFonts, GetLiveHFontCount());
    EXPECT_EQ((std::vector<std::string> {"FontChanged"}), window.journal);
    EXPECT_EQ(layouts + 1, window.performLayoutCount);
}

struct ListenerLog {
    std::vector<std::string> calls;
};

ListenerLog* g_log = nullptr;
// These values serve as identities and are never dereferenced. A listener is registered and
// removed by the pair of function and data, so one function can stand for four listeners.
void* const kFirst = reinterpret_cast<void*>(1);
void* const kSecond = reinterpret_cast<void*>(2);
void* const kThird = reinterpret_cast<void*>(3);
void* const kFourth = reinterpret_cast<void*>(4);

// Logs its number, then changes the list while the watcher is walking it: the first removes itself
// and the second removes the third before its turn. g_log has to point to a live log whenever a
// notification can arrive.
void Listen(void* data)
{
    const auto id = reinterpret_cast<INT_PTR>(data);
    g_log->calls.push_back("L" + std::to_string(id));
    SystemSettingsWatcher& watcher = GetSystemSettingsWatcher();
    if (data == kFirst)
        watcher.RemoveListener(&Listen, kFirst);  // itself
    if (data == kSecond)
        watcher.RemoveListener(&Listen, kThird);  // one still to come
}

TEST_F(SystemSettingsWatcherTest, ListenersThatChangeTheListDuringTheNotification)
{
    ListenerLog log;
    g_log = &log;
    SystemSettingsWatcher& watcher = GetSystemSettingsWatcher();
    for (void* data : {kFirst, kSecond, kThird, kFourth})
        ASSERT_TRUE(watcher.AddListener(&Listen, data));
    SendMessageW(watcher.GetWindow(), WM_SETTINGCHANGE, 0, 0);
    // The first removing itself does not make the walk skip the second, and the third is not
    // called once it is removed.
    EXPECT_EQ((std::vector<std::string> {"L1", "L2", "L4"}), log.calls);

    log.calls.clear();
    // A change during suspension is remembered, and Resume delivers it before returning. Only 2
    // and 4 are left by then, since the first round removed 1 and 3.
    watcher.Suspend();
    SendMessageW(watcher.GetWindow(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(watcher.IsChangePending());
    watcher.Resume();
    EXPECT_FALSE(watcher.IsChangePending());
    EXPECT_EQ((std::vector<std::string> {"L2", "L4"}), log.calls);
    // The listeners write through g_log, which points to a local, so they have to be gone before
    // the log is.
    watcher.RemoveListener(&Listen, kSecond);
    watcher.RemoveListener(&Listen, kFourth);
    g_log = nullptr;
}

int g_shieldLoads = 0;

HRESULT WINAPI FakeLoadIconWithScaleDown(HINSTANCE, PCWSTR name, int cx, int cy, HICON* icon)
{
    ++g_shieldLoads;
    if (name != MAKEINTRESOURCEW(32518))
        return E_INVALIDARG;
    // One bit per pixel plus 64 spare bytes for the padding of rows: 16 by 16 needs 32 bytes and
    // gets 96. An AND mask of ones with an XOR mask of zeros makes a fully transparent icon.
    const std::vector<BYTE> andMask(cx * cy / 8 + 64, 0xFF);
    const std::vector<BYTE> xorMask(cx * cy / 8 + 64, 0x00);
    *icon = CreateIcon(nullptr, cx, cy, 1, 1, andMask.data(), xorMask.data());
    return *icon ? S_OK : E_FAIL;
}

TEST_F(SystemSettingsWatcherTest, TheShieldIconIsLoadedAgainAfterASettingsChange)
{
    SetLoadIconWithScaleDownForTesting(&FakeLoadIconWithScaleDown);
    const HICON first = GetShieldIcon();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, GetShieldIcon());
    EXPECT_EQ(1, g_shieldLoads);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(first, &info));
    BITMAP mask = {};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    // A monochrome icon keeps both masks in one bitmap of double height, so the width is what
    // shows the icon's size.
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), mask.bmWidth);
    // GetIconInfo creates these bitmaps for the caller, who has to delete them. A monochrome icon
    // has no colour bitmap.
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);

    SendMessageW(GetSettingsWatcherWindow(), WM_SETTINGCHANGE, 0, 0);
    EXPECT_NE(nullptr, GetShieldIcon());
    EXPECT_EQ(2, g_shieldLoads);
    // The cached icon came from the fake loader, so it is dropped before the real loader returns.
    ResetShieldIcon();
    SetLoadIconWithScaleDownForTesting(nullptr);
}

TEST_F(SystemSettingsWatcherTest, ExitCleanUpDestroysTheWindowAndTheWatcher)
{
    // SetUp has already initialized the application. The single Shutdown below is expected to end
    // it all the same, so Initialize calls are not counted.
    ASSERT_TRUE(TeskApplication::Initialize(false));
    const HWND window = GetSettingsWatcherWindow();
    ASSERT_NE(nullptr, window);
    TeskApplication::Shutdown();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsSystemSettingsWatcherCreated());
    // A later use builds a new one (under an application again, so TearDown
    // frees it).
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_NE(nullptr, GetSettingsWatcherWindow());
}

}  // namespace
}  // namespace tesk
