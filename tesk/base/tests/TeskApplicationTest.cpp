/*
 * Checks the life of the one process-wide TeskApplication: starting, settings, type registration,
 * clean-ups and shutdown, along with the cursor name table and the window device context holder.
 * The callbacks are plain functions, so they report through globals that the fixture resets for
 * each test. Every fixture test starts without an application, and TearDown shuts down whatever
 * the body left alive. Settings and clean-ups end with the application, while installed hooks
 * outlive it and have to be removed separately.
 */
#include "tesk/base/TeskApplication.h"
#include "tesk/base/CursorNames.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/tests/TestHolders.h"
#include "win32/WindowDc.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tesk {

namespace {

// Points at the running fixture's log_, and is null between tests. A clean-up receives only its
// data pointer, so this is how it reaches the log.
std::vector<int>* g_log = nullptr;

// Reads the number when it runs, not when it is registered, so the int behind data must live until
// Shutdown has finished.
void LogCleanup(void* data)
{
    g_log->push_back(*static_cast<int*>(data));
}

// Registration functions take no arguments; each appends its own number here, which records both
// the order and the number of runs.
std::vector<int> g_registrations;
void RegisterFirst()
{
    g_registrations.push_back(1);
}
void RegisterSecond()
{
    g_registrations.push_back(2);
}
void RegisterThird()
{
    g_registrations.push_back(3);
}

// Installs a registration table for one scope; the hooks are empty again after it.
class InstalledRegistrations {
public:
    // The hooks keep the caller's table pointer, so the table must outlive this object; the tests
    // declare it first. Installing replaces the whole set of hooks, including the message hook,
    // which is left at its default.
    InstalledRegistrations(const ElementTypeRegistrationFunction* table, size_t count)
    {
        FrameworkHooks hooks;
        hooks.elementTypeRegistrations = table;
        hooks.elementTypeRegistrationCount = count;
        InstallFrameworkHooks(hooks);
    }
    ~InstalledRegistrations() { InstallFrameworkHooks(FrameworkHooks()); }
    // A copy would empty the hooks when it is destroyed, while the first object's scope is still
    // running.
    InstalledRegistrations(const InstalledRegistrations&) = delete;
    InstalledRegistrations& operator=(const InstalledRegistrations&) = delete;
};

class TeskApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test if an application is still alive, since its settings and clean-ups would
        // distort the results.
        ASSERT_EQ(nullptr, TeskApplication::Get());
        g_log = &log_;
        g_registrations.clear();
    }
    void TearDown() override
    {
        // Shutdown comes before the log pointer is cleared, because pending clean-ups may still
        // write to the log. It may be called again after the body has already shut down.
        TeskApplication::Shutdown();
        g_log = nullptr;
    }
    std::vector<int> log_;
};

// The same values are expected without an application, with a fresh one, and after setters were
// refused, so each caller adds a trace to show which case failed.
void ExpectDefaults()
{
    EXPECT_FALSE(TeskApplication::GetLooseFileResources());
    EXPECT_EQ(nullptr, TeskApplication::GetResourceModule());
    // The folder is empty text and not null, so callers can use it without a check of their own.
    ASSERT_NE(nullptr, TeskApplication::GetResourceFolder());
    EXPECT_STREQ(L"", TeskApplication::GetResourceFolder());
    EXPECT_EQ(0x0400, TeskApplication::GetResourceLanguage());
    EXPECT_FALSE(TeskApplication::GetDefaultRightToLeft());
    const wchar_t* name = L"Tahoma";
    // Compares pointers, not text: without a mapping the caller's own pointer comes back.
    EXPECT_EQ(name, TeskApplication::MapFontName(name));
    EXPECT_FLOAT_EQ(8.5f, TeskApplication::ApplyMinimumFontSize(8.5f));
    EXPECT_EQ(0, TeskApplication::GetWorkAreaWidth());
    EXPECT_EQ(0, TeskApplication::GetWorkAreaHeight());
    EXPECT_EQ(nullptr, TeskApplication::GetResourceProvider());
    EXPECT_EQ(nullptr, TeskApplication::GetPalette());
}

}  // namespace

TEST_F(TeskApplicationTest, AccessorDefaultsWithAndWithoutApplication)
{
    {
        SCOPED_TRACE("no application");
        ExpectDefaults();
    }
    ASSERT_TRUE(TeskApplication::Initialize(false));
    {
        SCOPED_TRACE("application alive");
        ExpectDefaults();
    }
}

namespace {

// Serves only as a recognisable address for the provider setting; these tests do not ask it for a
// resource.
bool NoResources(const ResourceLocation&, const wchar_t*, const void**, uint32_t*, void (**)(const void*))
{
    return false;
}

}  // namespace

// Walks through three stages: setters refused with no application, accepted while one is alive,
// and forgotten by the next one. The defaults are checked after the refused calls, so a setter
// that returned false but stored its value would be caught.
TEST_F(TeskApplicationTest, ResourceSettersNeedTheApplicationAndLastUntilShutdown)
{
    const HMODULE self = GetModuleHandleW(nullptr);
    {
        SCOPED_TRACE("no application");
        EXPECT_FALSE(TeskApplication::SetLooseFileResources(true));
        EXPECT_FALSE(TeskApplication::SetResourceModule(self));
        EXPECT_FALSE(TeskApplication::SetResourceFolder(L"C:\\res"));
        EXPECT_FALSE(TeskApplication::SetResourceLanguage(0x0407));
        EXPECT_FALSE(TeskApplication::SetResourceProvider(&NoResources));
        ExpectDefaults();
    }
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_TRUE(TeskApplication::SetLooseFileResources(true));
    EXPECT_TRUE(TeskApplication::SetResourceModule(self));
    EXPECT_TRUE(TeskApplication::SetResourceFolder(L"C:\\res"));
    EXPECT_TRUE(TeskApplication::SetResourceLanguage(0x0407));
    EXPECT_TRUE(TeskApplication::SetResourceProvider(&NoResources));
    EXPECT_TRUE(TeskApplication::GetLooseFileResources());
    EXPECT_EQ(self, TeskApplication::GetResourceModule());
    EXPECT_STREQ(L"C:\\res", TeskApplication::GetResourceFolder());
    EXPECT_EQ(0x0407, TeskApplication::GetResourceLanguage());
    EXPECT_EQ(&NoResources, TeskApplication::GetResourceProvider());
    // A null folder is accepted and resets the setting to empty text.
    EXPECT_TRUE(TeskApplication::SetResourceFolder(nullptr));
    EXPECT_STREQ(L"", TeskApplication::GetResourceFolder());

    TeskApplication::Shutdown();
    ASSERT_TRUE(TeskApplication::Initialize(false));
    SCOPED_TRACE("a new application");
    ExpectDefaults();
}

// The flag given to Initialize decides whether GDI+ is started, and it counts afresh for each
// application: true gives HasGdiplus, and after a shutdown false gives none.
TEST_F(TeskApplicationTest, InitializeStartsAndShutdownStopsGdiplus)
{
    ASSERT_TRUE(TeskApplication::Initialize(true));
    ASSERT_NE(nullptr, TeskApplication::Get());
    EXPECT_TRUE(TeskApplication::Get()->HasGdiplus());
    EXPECT_TRUE(TeskApplication::Get()->IsUiThread());
    TeskApplication::Shutdown();
    EXPECT_EQ(nullptr, TeskApplication::Get());
    TeskApplication::Shutdown();  // nothing left to do

    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_FALSE(TeskApplication::Get()->HasGdiplus());
}

TEST_F(TeskApplicationTest, InstalledRegistrationTableRunsOnceInOrderSkippingEmptyEntries)
{
    // Null entries sit at the start, in the middle and at the end. The count of 6 includes them,
    // so a null is skipped and does not end the table.
    const ElementTypeRegistrationFunction table[] = {
        nullptr, RegisterFirst, RegisterSecond, nullptr, RegisterThird, nullptr};
    InstalledRegistrations installed(table, 6);
    EXPECT_TRUE(g_registrations.empty());  // installing runs nothing yet
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_EQ((std::vector<int> {1, 2, 3}), g_registrations);

    // A second start on the UI thread succeeds without registering again.
    EXPECT_TRUE(TeskApplication::Initialize(false));
    EXPECT_EQ(3u, g_registrations.size());

    // On another thread it fails, and changes nothing.
    bool otherThreadResult = true;
    // Both flags start as the opposite of what is expected, so the checks fail if the thread does
    // not write them. They are checked after join, when the thread can no longer change them.
    bool otherThreadIsUi = true;
    std::thread other([&] {
        otherThreadResult = TeskApplication::Initialize(false);
        // Get() returns the application on the other thread too; only IsUiThread tells the threads
        // apart.
        otherThreadIsUi = TeskApplication::Get()->IsUiThread();
    });
    other.join();
    EXPECT_FALSE(otherThreadResult);
    EXPECT_FALSE(otherThreadIsUi);
    EXPECT_EQ(3u, g_registrations.size());
    EXPECT_TRUE(TeskApplication::Get()->IsUiThread());

    // The next application's start runs the table again, once.
    TeskApplication::Shutdown();
    // The log keeps the first run, so 1, 2, 3, 1, 2, 3 means exactly one more pass through the
    // table.
    ASSERT_TRUE(TeskApplication::Initialize(false));
    EXPECT_EQ((std::vector<int> {1, 2, 3, 1, 2, 3}), g_registrations);
}

TEST_F(TeskApplicationTest, WithoutInstalledHooksNothingIsRegistered)
{
    {
        // The inner scope ends before the checks below, so they see the hooks as the destructor of
        // InstalledRegistrations left them.
        const ElementTypeRegistrationFunction table[] = {RegisterFirst};
        InstalledRegistrations installed(table, 1);
        // The pointer itself is compared, which shows that the table is referenced and not copied.
        EXPECT_EQ(table, GetFrameworkHooks().elementTypeRegistrations);
    }
    FrameworkHooks hooks = GetFrameworkHooks();
    EXPECT_EQ(nullptr, hooks.elementTypeRegistrations);
    EXPECT_EQ(0u, hooks.elementTypeRegistrationCount);
    EXPECT_EQ(nullptr, hooks.preTranslateMessage);

    ASSERT_TRUE(TeskApplication::Initialize(true));
    EXPECT_TRUE(TeskApplication::Get()->HasGdiplus());
    EXPECT_TRUE(g_registrations.empty());
}

TEST_F(TeskApplicationTest, CleanupsRunLastRegisteredFirstWithTheirData)
{
    int first = 1, second = 2, third = 3;
    // A refused clean-up is not kept for later. Otherwise the log after Shutdown would hold an
    // extra 1.
    EXPECT_FALSE(TeskApplication::RegisterCleanup(LogCleanup, &first));  // no application yet
    ASSERT_TRUE(TeskApplication::Initialize(false));
    ASSERT_TRUE(TeskApplication::RegisterCleanup(LogCleanup, &first));
    ASSERT_TRUE(TeskApplication::RegisterCleanup(LogCleanup, &second));
    ASSERT_TRUE(TeskApplication::RegisterCleanup(LogCleanup, &third));
    EXPECT_TRUE(log_.empty());
    TeskApplication::Shutdown();
    // Reverse order lets a later clean-up still rely on what was set up before it.
    EXPECT_EQ((std::vector<int> {3, 2, 1}), log_);

    // Clean-ups belong to one application's life: a new one starts with none.
    log_.clear();
    EXPECT_FALSE(TeskApplication::RegisterCleanup(LogCleanup, &first));
    ASSERT_TRUE(TeskApplication::Initialize(false));
    TeskApplication::Shutdown();
    EXPECT_TRUE(log_.empty());
}

namespace {

// Has static lifetime, because the clean-up that reads it is registered from inside another
// clean-up.
int g_late = 99;

// Logs its own number and then registers one more clean-up while Shutdown is already working
// through the list.
void RegisterAnotherCleanup(void* data)
{
    g_log->push_back(*static_cast<int*>(data));
    TeskApplication::RegisterCleanup(LogCleanup, &g_late);
}

}  // namespace

TEST_F(TeskApplicationTest, CleanupRegisteredDuringShutdownStillRunsOnce)
{
    int first = 1, second = 2;
    ASSERT_TRUE(TeskApplication::Initialize(false));
    ASSERT_TRUE(TeskApplication::RegisterCleanup(LogCleanup, &first));
    ASSERT_TRUE(TeskApplication::RegisterCleanup(RegisterAnotherCleanup, &second));
    TeskApplication::Shutdown();
    // The second clean-up runs first and logs 2. The one it adds is then the latest registered, so
    // 99 comes next, ahead of the older 1.
    EXPECT_EQ((std::vector<int> {2, 99, 1}), log_);
}

TEST(CursorNames, CaseSensitiveTable)
{
    struct Case {
        const wchar_t* name;
        bool found;
        int32_t value;
    };
    // Names match by exact case and full length, so "hand" and "Hand " with a trailing space fail.
    // Failure gives -1, because 0 is the valid value of Default.
    const Case cases[] = {
        {L"Default", true, 0},
        {L"Arrow", true, 32512},
        {L"Hand", true, 32649},
        {L"Help", true, 32651},
        {L"No", true, 32648},
        {L"SizeNWSE", true, 32642},
        {L"hand", false, -1},
        {L"HAND", false, -1},
        {L"", false, -1},
        {nullptr, false, -1},
        {L"Hand ", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : L"(null)");
        // Starts as the opposite of the expected result, so the parse has to set it in both
        // directions.
        bool found = !c.found;
        EXPECT_EQ(c.value, ParseCursorName(c.name, found));
        EXPECT_EQ(c.found, found);
    }
    EXPECT_STREQ(L"Hand", GetCursorName(32649));
    EXPECT_STREQ(L"Default", GetCursorName(0));
    // Values without a row give empty text and not null.
    EXPECT_STREQ(L"", GetCursorName(32647));
    EXPECT_STREQ(L"", GetCursorName(-1));

    // Every row maps back to its own name and to a real system cursor.
    EXPECT_EQ(15, g_cursorNameTableCount);
    // The round trip also demands distinct values: if two rows shared one, the reverse lookup
    // could return only one of their names. A new row means changing the expected count above.
    for (int32_t i = 0; i < g_cursorNameTableCount; ++i) {
        const NameValueEntry& row = g_cursorNameTable[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.name, GetCursorName(row.value));
        // Default has the value 0, which identifies no system cursor, so there is nothing to load
        // for it.
        if (row.value != 0) {
            EXPECT_NE(nullptr, LoadCursorW(nullptr, MAKEINTRESOURCEW(row.value)));
        }
    }
}

// The popup is created without WS_VISIBLE, so nothing appears on screen. The device context is
// declared after the window and is therefore destroyed first, while the window still exists.
// WindowFromDC maps the context back to its window, which proves that it belongs to this one.
TEST(WindowDc, HoldsTheWindowsDeviceContext)
{
    UniqueWindow window(
        CreateWindowExW(0, L"STATIC", L"dc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    win32::WindowDc dc(window.get());
    ASSERT_NE(nullptr, dc.get());
    EXPECT_EQ(window.get(), WindowFromDC(dc.get()));
}

}  // namespace tesk
