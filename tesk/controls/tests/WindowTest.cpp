/*
 * Checks the Window element against real Win32 windows: its text properties, styles, icons, menus,
 * close codes, modal loop, first placement, gripper and construction from markup. Most tests
 * follow one path: set properties, create the window hidden or show it, send or post messages,
 * then compare the HWND's state with the element's. The fixture installs the controls and starts
 * the application before a test body, and undoes both afterwards. RecordingWindow overrides the
 * hooks and keeps a journal, so tests can compare which hooks ran and in what order. Placement
 * tests share a registry key that is named after the process and removed with its helper object.
 */
#include "tesk/controls/windows/Window.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/tests/StripImages.h"
#include "tesk/controls/windows/MenuHolder.h"
#include "tesk/controls/windows/WindowPlacement.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/graphics/LayeredWindowFunctions.h"
#include "tesk/core/graphics/ScreenMetrics.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestFrameWindow.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Rectangles compare field by field in the expectations below.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::ProbeElement;
using tesk_test::PumpMessages;

// Gives failure messages the actual rectangle as text, for instance (40,30,440,330), because the
// expectations compare rectangles with == inside EXPECT_TRUE, which would otherwise report just a
// false condition.
std::string ToString(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom) + ")";
}

// An .ico file of one 32-bit 16 x 16 image, opaque red.
std::wstring WriteIconFile()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::wstring path = std::wstring(folder) + L"tesk-window-" + std::to_wstring(GetCurrentProcessId()) + L".ico";
    constexpr DWORD kSide = 16;
    // The image data is a 40-byte bitmap header, the colour pixels and a one-bit mask whose
    // 16-pixel rows are padded to 4 bytes: 40 + 1024 + 64 = 1128 bytes.
    constexpr DWORD kImageSize = 40 + kSide * kSide * 4 + kSide * 4;
    std::vector<BYTE> bytes;
    // Appends the low 16 bits with the low byte first, the byte order of the icon format, so 32
    // becomes 20 00 in hex.
    auto put16 = [&](DWORD v) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    };
    // Built from two 16-bit halves, low half first, which makes the whole value little-endian.
    auto put32 = [&](DWORD v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // The 6-byte file header: a reserved zero, type 1 for an icon, and a count of one image.
    put16(0);
    put16(1);
    put16(1);
    // The 16-byte directory entry starts here, with width and height as single bytes. The 16-bit
    // zero that follows covers two one-byte fields, the colour count and a reserved byte.
    bytes.push_back(kSide);
    bytes.push_back(kSide);
    put16(0);
    put16(1);
    put16(32);
    put32(kImageSize);
    // The offset of the image data from the start of the file: 6 bytes of header plus 16 bytes of
    // directory entry. It has to change if another entry is added.
    put32(22);
    // The bitmap header begins with its own size.
    put32(40);
    put32(kSide);
    // An icon's bitmap header states twice the real height, 32 here, because the colour rows and
    // the mask rows are counted together.
    put32(kSide * 2);
    put16(1);
    put16(32);
    // Six zero fields complete the 40 bytes: 4 + 4 + 4 + 2 + 2 + 6 * 4.
    for (int i = 0; i < 6; ++i)
        put32(0);
    // Stored low byte first, each pixel is 00 00 FF FF, that is blue 0, green 0, red 255, alpha
    // 255.
    for (DWORD i = 0; i < kSide * kSide; ++i)
        put32(0xFFFF0000);
    // One 32-bit zero for each mask row; zero bits mask nothing out.
    for (DWORD i = 0; i < kSide; ++i)
        put32(0);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The path is returned even if the file cannot be created. The caller then notices through its
    // own checks that the icons are loaded.
    if (file == INVALID_HANDLE_VALUE)
        return path;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

// A window that records the hooks it is asked and answers as told.
class RecordingWindow : public Window {
public:
    // The journal entry is made before the answer is returned, so a refused close is recorded just
    // like an allowed one. The same holds for QueryClose.
    bool QueryUserClose(int32_t code) override
    {
        journal.push_back("QueryUserClose " + std::to_string(code));
        return allowUserClose;
    }
    bool QueryClose(int32_t code) override
    {
        journal.push_back("QueryClose " + std::to_string(code));
        return allowClose;
    }
    // Answers without a journal entry, so asking about maximizing does not disturb the exact
    // journal comparisons.
    bool QueryMaximize() override { return allowMaximize; }
    void OnMenuSet(HMENU menu) override { journal.push_back(menu ? "MenuSet" : "MenuSet null"); }
    // The journal holds text and no handles, so the menu is compared with probeMenu here and a
    // different one shows up as "other".
    void OnInitMenu(HMENU menu) override { journal.push_back(menu == probeMenu ? "InitMenu" : "InitMenu other"); }
    void OnInitMenuPopup(HMENU menu, int32_t index, bool isWindowMenu) override
    {
        journal.push_back(std::string(menu == probeMenu ? "InitMenuPopup " : "InitMenuPopup other ") +
            std::to_string(index) + (isWindowMenu ? " window menu" : ""));
    }
    // A posted WM_TIMER stands for whatever the window's content would do
    // from inside the modal loop: end it with the timer id as the code.
    void OnTimer(UINT_PTR id) override
    {
        // Recorded before EndWithCode, which may call QueryClose, so the timer entry precedes the
        // close entry in the journal.
        journal.push_back("Timer " + std::to_string(id));
        // The owner is sampled before EndWithCode is called, while the modal loop is still
        // running.
        if (ownerToCheck)
            ownerEnabledInLoop = IsWindowEnabled(ownerToCheck) != FALSE;
        endResult = EndWithCode(static_cast<int32_t>(id));
    }
    void AdjustInitialRect(RECT& rect, const RECT& work) override
    {
        // Keeps the work area the layout passed in, so a test can compare it with the default one.
        // The rectangle is moved only on request, by 5 pixels each way and with its size
        // unchanged.
        adjustedWork = work;
        if (adjust)
            OffsetRect(&rect, 5, 5);
    }

    bool allowUserClose = true;
    bool allowClose = true;
    bool allowMaximize = true;
    bool adjust = false;
    // Set by the menu test to the menu it sends; while it is null, a real menu is recorded as
    // "other".
    HMENU probeMenu = nullptr;
    HWND ownerToCheck = nullptr;
    // Starts as true, the opposite of what the modal test expects, so a timer that did not run
    // cannot pass for a disabled owner.
    bool ownerEnabledInLoop = true;
    // Starts at -1 because EndWithCode answers 0 for an accepted code; a hook that did not run
    // therefore stays visible.
    int32_t endResult = -1;
    RECT adjustedWork = {};
    std::vector<std::string> journal;
};

// A key under HKCU of this process, removed with everything below it.
class TemporaryRegistryKey {
public:
    TemporaryRegistryKey() : path_(L"Software\\LumoraTests\\WindowPlacement-" + std::to_wstring(GetCurrentProcessId()))
    {
        // Removes what an earlier process with the same id may have left behind, so the key starts
        // out absent.
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    ~TemporaryRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
    // A copy would share the path, and the first of the two to be destroyed would delete the key
    // under the other.
    TemporaryRegistryKey(const TemporaryRegistryKey&) = delete;
    TemporaryRegistryKey& operator=(const TemporaryRegistryKey&) = delete;

    // The registry path of the value "Placement".
    std::wstring ValuePath() const { return L"HKCU\\" + path_ + L"\\\\Placement"; }
    // Stores the bytes with whatever type and size the caller gives, with no checks, which lets
    // tests plant malformed values. The key is created on demand; false means that creating the
    // key or setting the value failed.
    bool Write(DWORD type, const void* data, DWORD size) const
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        const LONG result = RegSetValueExW(key, L"Placement", 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }
    // Returns the raw bytes and reports the type through the parameter. The result is empty if the
    // value is missing, cannot be read or is larger than the 64-byte buffer; an empty stored value
    // looks the same.
    std::vector<BYTE> Read(DWORD& type) const
    {
        std::vector<BYTE> bytes(64);
        DWORD size = static_cast<DWORD>(bytes.size());
        type = 0;
        // RRF_RT_ANY accepts every registry type, so the caller can check the type itself.
        if (RegGetValueW(HKEY_CURRENT_USER, path_.c_str(), L"Placement", RRF_RT_ANY, &type, bytes.data(), &size) !=
            ERROR_SUCCESS)
            return {};
        // RegGetValueW has put the real data size into size, so the vector shrinks from 64 bytes
        // to what was stored and its length can be compared with the expected 20.
        bytes.resize(size);
        return bytes;
    }

private:
    std::wstring path_;
};

// Each test runs inside its own application with the controls registered.
class WindowTest : public ::testing::Test {
protected:
    // The hooks are saved first so that TearDown can restore the state from before the controls
    // were installed. If Initialize fails, the fatal assertion skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
    }
    void TearDown() override
    {
        // Messages still in the queue are handled while the application is running, and the focus
        // is cleared before Shutdown. The hooks go back last, mirroring the order of SetUp.
        PumpMessages();
        SetFocusElement(nullptr);
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // A window whose content asks for the size.
    template <class W = RecordingWindow>
    static std::unique_ptr<W> MakeWindow(int32_t contentWidth, int32_t contentHeight)
    {
        // The size is set as the content's minimum, which the layout tests then find in the
        // desired window size with the frame added. The content is handed over with AddChild and
        // not deleted by the tests. EXPECT is used there because an ASSERT cannot leave a function
        // that returns a value.
        auto window = std::make_unique<W>();
        auto* content = new ProbeElement(RGB(0, 128, 0));
        content->SetProperty(L"MinWidth", std::to_wstring(contentWidth).c_str());
        content->SetProperty(L"MinHeight", std::to_wstring(contentHeight).c_str());
        EXPECT_EQ(kErrorNone, window->AddChild(content));
        return window;
    }

    // The path of the running executable. Followed by "#TESTMENU" it forms a resource id that
    // points to a menu among the test program's own resources.
    static std::wstring ModulePath()
    {
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        return module;
    }

private:
    FrameworkHooks savedHooks_;
};

// Follows the type name through the registry: name to type id, name to factory, and factory to a
// live element that reports the same name and type.
TEST_F(WindowTest, IsRegisteredAsAWindowType)
{
    EXPECT_TRUE(IsWindowElementType(L"Window"));
    EXPECT_EQ(Window::GetClassTypeId(), GetElementTypeId(L"Window"));
    // The lookup returns a function that is called at once; the unique_ptr owns the element it
    // creates.
    std::unique_ptr<Element> element(GetElementFactory(L"Window")());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"Window", element->GetTypeName());
    EXPECT_NE(nullptr, element->AsWindowBase());
    // QueryType has to answer with the element's own address, since the markup test casts its
    // result straight to Window.
    EXPECT_EQ(element.get(), element->QueryType(Window::GetClassTypeId()));
}

// Takes each property through four steps: read the default, set a new value, read it back, and try
// a bad text that must be refused and leave the value as it was. The bad texts show how strict
// parsing is: "TRUE", "1" and an empty text are not booleans, "standard" is not a style, and 256
// is beyond the top opacity of 255.
TEST_F(WindowTest, PropertiesRoundTripAndRefuseBadValues)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* initial;  // the default as read back
        const wchar_t* value;
        const wchar_t* bad;  // null: every text is accepted
    };
    const Case cases[] = {
        {L"CanResize", L"false", L"true", L"yes"},
        {L"CanMinimize", L"true", L"false", L"1"},
        {L"CanMaximize", L"true", L"false", L"TRUE"},
        {L"CanClose", L"true", L"false", L""},
        {L"HasSystemMenu", L"true", L"false", L"no"},
        {L"HasResizeGripper", L"false", L"true", L"on"},
        {L"AlwaysOnTop", L"false", L"true", L"t"},
        {L"TitleBarIconId", L"", L"#NOICON", nullptr},
        {L"AltTabIconId", L"", L"#NOICON", nullptr},
        {L"Title", L"", L"Printer \"set-up\"", nullptr},
        {L"MenuId", L"", L"#NOMENU", nullptr},
        {L"ResizeGripperImageId", L"", L"file:none.png", nullptr},
        {L"InitialPositionRegKey", L"", L"HKCU\\Software\\X\\\\Y", nullptr},
        {L"TitleBarStyle", L"Standard", L"Tool", L"standard"},
        {L"PreferredWidth", L"0", L"320", L"-5"},
        {L"PreferredHeight", L"0", L"0x10", L"wide"},
        {L"Opacity", L"255", L"128", L"256"},
    };
    // One window serves all the cases and has no HWND, so the title bar style may still change.
    Window window;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.name));
        WideString out;
        ASSERT_TRUE(window.GetProperty(c.name, out));
        EXPECT_STREQ(c.initial, out.CStr());
        EXPECT_EQ(kErrorNone, window.SetProperty(c.name, c.value));
        ASSERT_TRUE(window.GetProperty(c.name, out));
        // Numbers may be given in hexadecimal but are read back in decimal, so 0x10 returns as 16.
        // The other values come back exactly as they were written.
        const std::wstring expected = std::wstring(c.name) == L"PreferredHeight" ? L"16" : c.value;
        EXPECT_EQ(expected, std::wstring(out.CStr()));
        if (c.bad) {
            EXPECT_EQ(kErrorInvalidValue, window.SetProperty(c.name, c.bad));
            ASSERT_TRUE(window.GetProperty(c.name, out));
            EXPECT_EQ(expected, std::wstring(out.CStr()));
        }
    }
    // Property names are case-sensitive, and a wrong case gives the same error as an unknown name.
    EXPECT_EQ(kErrorNoSuchProperty, window.SetProperty(L"canresize", L"true"));
    EXPECT_EQ(kErrorNoSuchProperty, window.SetProperty(L"Topmost", L"true"));
    WideString out;
    EXPECT_FALSE(window.GetProperty(L"Topmost", out));
    // The base classes' tables follow the window's own.
    EXPECT_EQ(kErrorNone, window.SetProperty(L"EscapeKeyAction", L"Ok"));
    EXPECT_EQ(kErrorNone, window.SetProperty(L"MinWidth", L"7"));

    PointerArray names;
    window.EnumPropertyNames(names);
    // The window's own 17 names take positions 0 to 16 and the base class names follow from 17.
    // The count is asserted first because the lines below index into the array. A new Window
    // property shifts these positions.
    ASSERT_GE(names.GetCount(), 20);
    EXPECT_STREQ(L"CanResize", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"Opacity", static_cast<const wchar_t*>(names.At(16)));
    EXPECT_STREQ(L"OverrideCursor", static_cast<const wchar_t*>(names.At(17)));
}

// Before the window exists the style may change any number of times. Afterwards, setting the
// current value again succeeds, while a different one returns kErrorSetOnlyOnce and leaves the
// style alone.
TEST_F(WindowTest, TitleBarStyleIsFixedOnceTheWindowExists)
{
    Window window;
    for (const wchar_t* style : {L"None", L"Tool", L"Standard", L"Tool"})
        EXPECT_EQ(kErrorNone, window.SetProperty(L"TitleBarStyle", style));
    ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
    EXPECT_EQ(kErrorNone, window.SetProperty(L"TitleBarStyle", L"Tool"));
    EXPECT_EQ(kErrorSetOnlyOnce, window.SetProperty(L"TitleBarStyle", L"Standard"));
    EXPECT_EQ(kTitleBarTool, window.GetTitleBarStyle());
}

// Each case lists style bits that must be set and bits that must be clear; bits in neither list
// are not checked. The first case shows that CanMaximize alone gives no maximize box: the window
// must be resizable too.
TEST_F(WindowTest, CreatesHiddenWindowsWithTheStylesOfItsProperties)
{
    struct Case {
        const wchar_t* titleBarStyle;
        bool canResize;
        bool canMinimize;
        bool canMaximize;
        bool hasSystemMenu;
        bool alwaysOnTop;
        DWORD present;
        DWORD absent;
        DWORD presentEx;
        DWORD absentEx;
    };
    const Case cases[] = {
        {L"Standard", false, true, true, true, false, WS_CAPTION | WS_MINIMIZEBOX | WS_SYSMENU,
            WS_MAXIMIZEBOX | WS_THICKFRAME | WS_POPUP | WS_VISIBLE, 0, WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
        {L"Standard", true, false, true, false, false, WS_CAPTION | WS_MAXIMIZEBOX | WS_THICKFRAME,
            WS_MINIMIZEBOX | WS_SYSMENU, 0, WS_EX_TOPMOST},
        {L"Standard", true, true, false, true, true, WS_THICKFRAME | WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_EX_TOPMOST, 0},
        {L"Tool", false, true, true, true, false, WS_CAPTION, WS_POPUP, WS_EX_TOOLWINDOW, 0},
        {L"None", false, true, true, true, false, WS_POPUP, WS_CAPTION, 0, WS_EX_TOOLWINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.titleBarStyle) << " resize " << c.canResize);
        Window window;
        // The style has to be set before creation, because it is fixed once the window exists.
        window.SetProperty(L"TitleBarStyle", c.titleBarStyle);
        window.SetCanResize(c.canResize);
        window.SetCanMinimize(c.canMinimize);
        window.SetCanMaximize(c.canMaximize);
        window.SetHasSystemMenu(c.hasSystemMenu);
        window.SetAlwaysOnTop(c.alwaysOnTop);
        window.SetTitle(L"Printer set-up");
        ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
        const HWND hwnd = window.GetWindow();
        // Comparing the masked style with the whole mask requires every listed bit. A plain
        // non-zero test would accept a single one, and WS_CAPTION itself consists of two bits.
        EXPECT_EQ(c.present, GetWindowStyle(hwnd) & c.present);
        EXPECT_EQ(0u, GetWindowStyle(hwnd) & c.absent);
        EXPECT_EQ(c.presentEx, GetWindowExStyle(hwnd) & c.presentEx);
        EXPECT_EQ(0u, GetWindowExStyle(hwnd) & c.absentEx);
        wchar_t title[64] = {};
        GetWindowTextW(hwnd, title, 64);
        EXPECT_STREQ(L"Printer set-up", title);
        // The HWND must lead back to its element, and a window created hidden does not count as
        // shown in any mode.
        EXPECT_EQ(&window, GetOwningElement(hwnd));
        EXPECT_EQ(kShowModeNotShown, window.GetShowMode());
    }
}

// Sets properties after creation and reads the effect from the HWND, which shows that the setters
// update the live window as well as the stored value.
TEST_F(WindowTest, PropertyChangesReachAnExistingWindow)
{
    Window window;
    ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
    const HWND hwnd = window.GetWindow();
    window.SetProperty(L"Title", L"Second");
    wchar_t title[32] = {};
    GetWindowTextW(hwnd, title, 32);
    EXPECT_STREQ(L"Second", title);
    window.SetProperty(L"CanResize", L"true");
    EXPECT_NE(0u, GetWindowStyle(hwnd) & WS_THICKFRAME);
    window.SetProperty(L"CanMinimize", L"false");
    EXPECT_EQ(0u, GetWindowStyle(hwnd) & WS_MINIMIZEBOX);
    // The maximize box is present because CanMaximize is true by default and the window has just
    // become resizable. Clearing CanMinimize must not take it away.
    EXPECT_NE(0u, GetWindowStyle(hwnd) & WS_MAXIMIZEBOX);
    window.SetProperty(L"AlwaysOnTop", L"true");
    EXPECT_NE(0u, GetWindowExStyle(hwnd) & WS_EX_TOPMOST);
    window.SetProperty(L"AlwaysOnTop", L"false");
    EXPECT_EQ(0u, GetWindowExStyle(hwnd) & WS_EX_TOPMOST);

    // Opacity 255 always removes the layered style; other values need the
    // layered-window functions, which are not bound from Vista on.
    AddWindowExStyle(hwnd, WS_EX_LAYERED);
    // The opacity is 255 already, so this also requires that setting the current value again still
    // reaches the window.
    window.SetProperty(L"Opacity", L"255");
    EXPECT_EQ(0u, GetWindowExStyle(hwnd) & WS_EX_LAYERED);
    window.SetProperty(L"Opacity", L"100");
    // The style must appear exactly when the layered-window functions can be used, so the
    // expectation adapts to the system.
    EXPECT_EQ(CanUseLayeredWindows(), (GetWindowExStyle(hwnd) & WS_EX_LAYERED) != 0);

    WideString name;
    // The accessible name follows the title, including a change made after creation.
    window.GetAccessibleName(name);
    EXPECT_STREQ(L"Second", name.CStr());
    EXPECT_EQ(18, window.GetAccessibleRole());
}

// Compares icon handles and a global count of live icons. The count is taken relative to the
// start, so icons held elsewhere do not matter.
TEST_F(WindowTest, IconsAreLoadedOwnedAndReplaced)
{
    const std::wstring icon = WriteIconFile();
    const std::wstring id = L"file:" + icon;
    const int32_t liveBefore = GetLiveIconCount();
    {
        Window window;
        window.SetProperty(L"TitleBarIconId", id.c_str());
        window.SetProperty(L"AltTabIconId", id.c_str());
        EXPECT_EQ(nullptr, window.GetTitleBarIcon());  // nothing is loaded before the window exists
        ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
        const HWND hwnd = window.GetWindow();
        ASSERT_NE(nullptr, window.GetTitleBarIcon());
        ASSERT_NE(nullptr, window.GetAltTabIcon());
        // WM_GETICON reports what the window itself uses, so the two handles must agree with the
        // element's.
        EXPECT_EQ(reinterpret_cast<LRESULT>(window.GetTitleBarIcon()), SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
        EXPECT_EQ(reinterpret_cast<LRESULT>(window.GetAltTabIcon()), SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
        // Both properties name the same file, yet each loads an icon of its own. That is why
        // clearing one of them below lowers the count by exactly one.
        EXPECT_EQ(liveBefore + 2, GetLiveIconCount());
        window.SetProperty(L"AltTabIconId", L"");
        EXPECT_EQ(nullptr, window.GetAltTabIcon());
        EXPECT_EQ(0, SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
        EXPECT_EQ(liveBefore + 1, GetLiveIconCount());
    }
    // Checked after the scope has destroyed the window, which must have released the remaining
    // icon.
    EXPECT_EQ(liveBefore, GetLiveIconCount());
    DeleteFileW(icon.c_str());
}

// Covers the life of a menu bar: loaded from a resource when the window is created, reported to
// the hook once, replaced, and removed.
TEST_F(WindowTest, MenuBarFromAModuleResource)
{
    const int32_t heldBefore = GetHeldMenuCount();
    RecordingWindow window;
    window.SetProperty(L"MenuId", (ModulePath() + L"#TESTMENU").c_str());
    ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
    const HWND hwnd = window.GetWindow();
    const HMENU menu = GetMenu(hwnd);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(2, GetMenuItemCount(menu));
    EXPECT_EQ(3, GetMenuItemCount(GetSubMenu(menu, 0)));
    EXPECT_EQ(heldBefore, GetHeldMenuCount());  // the window owns it
    EXPECT_EQ(std::vector<std::string> {"MenuSet"}, window.journal);

    // Replaced: the new menu is the window's, the old one destroyed.
    window.journal.clear();
    // The id is the same text as before, so this also shows that setting an unchanged id loads the
    // menu again.
    window.SetProperty(L"MenuId", (ModulePath() + L"#TESTMENU").c_str());
    EXPECT_NE(nullptr, GetMenu(hwnd));
    EXPECT_NE(menu, GetMenu(hwnd));
    EXPECT_FALSE(IsMenu(menu));
    // A missing resource or a file path leaves no menu bar.
    for (const wchar_t* id : {L"#NOSUCHMENU", L"file:C:\\menu.bin", L""}) {
        window.SetProperty(L"MenuId", id);
        EXPECT_EQ(nullptr, GetMenu(hwnd));
    }
    // Neither loading, replacing nor failing may leave a menu in the held count.
    EXPECT_EQ(heldBefore, GetHeldMenuCount());
}

// Builds a menu from each pattern, cleans it and describes the result in the same letters. Leading
// and trailing separators go and a run between items shrinks to one, so "-i--i-" becomes "i-i".
// The "s-" case shows that submenus are cleaned as well.
TEST_F(WindowTest, RemoveRedundantSeparatorsKeepsOneBetweenItems)
{
    // 'i' an item, '-' a separator, 's' an item with a submenu of "--i--i-".
    struct Case {
        const char* items;
        const char* expected;
    };
    const Case cases[] = {
        {"i-i", "i-i"},
        {"-i--i-", "i-i"},
        {"---", ""},
        {"i---", "i"},
        {"-", ""},
        {"i", "i"},
        {"s-", "s"},
        {"", ""},
    };
    // Turns a menu back into the letters of the table, so that a failure prints two short strings.
    auto describe = [](HMENU menu) {
        std::string text;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFOW item = {};
            item.cbSize = sizeof(item);
            item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
            // The submenu is tested first, because such an entry would otherwise be reported as a
            // plain item.
            text += item.hSubMenu ? 's' : (item.fType & MFT_SEPARATOR) ? '-' : 'i';
        }
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const HMENU menu = CreatePopupMenu();
        HMENU submenu = nullptr;
        UINT id = 1;
        for (const char* p = c.items; *p; ++p) {
            if (*p == '-') {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            } else if (*p == 's') {
                submenu = CreatePopupMenu();
                for (const char* q = "--i--i-"; *q; ++q)
                    AppendMenuW(submenu, *q == '-' ? MF_SEPARATOR : MF_STRING, *q == '-' ? 0 : 100 + id++, L"x");
                AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"sub");
            } else {
                AppendMenuW(menu, MF_STRING, id++, L"item");
            }
        }
        RemoveRedundantSeparators(menu);
        EXPECT_EQ(c.expected, describe(menu));
        if (submenu) {
            EXPECT_EQ("i-i", describe(submenu));
        }
        // Destroying a menu also destroys its submenus, so the submenu needs no call of its own.
        DestroyMenu(menu);
    }
    // A null menu must be accepted; the test passes here if the call simply returns.
    RemoveRedundantSeparators(nullptr);
}

// The table gives the rules for closing. SC_CLOSE asks QueryUserClose and then QueryClose, and a
// refusal by the first ends it. WM_CLOSE and EndWithCode skip the user hook. With CanClose off no
// hook is asked at all. Both close messages use code 2, and a window that stays open keeps its
// result code of 1.
TEST_F(WindowTest, ModelessCloseCodesAndTheirHooks)
{
    struct Case {
        const char* how;
        bool canClose;
        bool allowUserClose;
        bool allowClose;
        bool closes;
        int32_t code;
        std::vector<std::string> journal;
    };
    const std::vector<Case> cases = {
        {"WM_CLOSE", true, true, true, true, 2, {"QueryClose 2"}},
        {"WM_CLOSE", true, false, true, true, 2, {"QueryClose 2"}},
        {"SC_CLOSE", true, true, true, true, 2, {"QueryUserClose 2", "QueryClose 2"}},
        {"SC_CLOSE", true, false, true, false, 1, {"QueryUserClose 2"}},
        {"SC_CLOSE", true, true, false, false, 1, {"QueryUserClose 2", "QueryClose 2"}},
        {"End 6", true, false, true, true, 6, {"QueryClose 6"}},
        {"End 7", true, true, true, true, 7, {"QueryClose 7"}},
        {"End 1", true, true, false, false, 1, {"QueryClose 1"}},
        {"End 50", true, true, true, false, 1, {}},
        {"WM_CLOSE", false, true, true, false, 1, {}},
        {"SC_CLOSE", false, true, true, false, 1, {}},
        {"End 2", false, true, true, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << " canClose " << c.canClose << " user " << c.allowUserClose
                                        << " close " << c.allowClose);
        auto window = MakeWindow(100, 50);
        window->SetCanClose(c.canClose);
        window->allowUserClose = c.allowUserClose;
        window->allowClose = c.allowClose;
        ASSERT_TRUE(window->ShowModeless(nullptr));
        // The window starts with an empty menu bar.
        EXPECT_EQ(std::vector<std::string> {"MenuSet null"}, window->journal);
        // Drops the entry made during creation, so the comparison below sees just the hooks of the
        // close attempt.
        window->journal.clear();
        const HWND hwnd = window->GetWindow();
        EXPECT_TRUE(IsWindowVisible(hwnd));
        EXPECT_EQ(kShowModeModeless, window->GetShowMode());
        const std::string how = c.how;
        if (how == "WM_CLOSE") {
            // Sending is synchronous: when the call returns, the window has either closed or
            // refused, and the state can be checked at once.
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        } else if (how == "SC_CLOSE") {
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            // Skips the four characters of "End ", so "End 50" yields 50.
            const int32_t code = std::stoi(how.substr(4));
            // An unsupported code is handed back, 50 for 50. Accepted codes give 0 even if a hook
            // or CanClose then keeps the window open, so 0 does not mean that it closed.
            EXPECT_EQ(code == 50 ? 50 : 0, window->EndWithCode(code));
        }
        EXPECT_EQ(c.journal, window->journal);
        // Closing destroys the HWND but not the element, which the test still owns and can ask for
        // its result code.
        EXPECT_EQ(c.closes, !IsWindow(hwnd));
        EXPECT_EQ(c.closes, window->GetWindow() == nullptr);
        EXPECT_EQ(c.code, window->GetResultCode());
        EXPECT_EQ(c.closes ? kShowModeNotShown : kShowModeModeless, window->GetShowMode());
    }
}

// Taking the close item out can leave the separator next to it at the end of the system menu, so
// the first and the last entries are checked too.
TEST_F(WindowTest, WithoutCanCloseTheSystemMenuHasNoCloseItemAndNoTrailingSeparator)
{
    Window window;
    window.SetCanClose(false);
    ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
    const HMENU menu = GetSystemMenu(window.GetWindow(), FALSE);
    ASSERT_NE(nullptr, menu);
    const int count = GetMenuItemCount(menu);
    // Must hold before count - 1 is used as a position below.
    ASSERT_GT(count, 0);
    // GetMenuState returns all bits set when there is no such item, which is -1 once cast to int.
    EXPECT_EQ(-1, static_cast<int>(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND)));
    EXPECT_EQ(0u, GetMenuState(menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(0u, GetMenuState(menu, 0, MF_BYPOSITION) & MF_SEPARATOR);

    // Allowed again: the standard menu with its close item is back.
    window.SetCanClose(true);
    // The handle is fetched again because restoring the standard menu may replace the earlier one.
    const HMENU restored = GetSystemMenu(window.GetWindow(), FALSE);
    ASSERT_NE(nullptr, restored);
    EXPECT_NE(-1, static_cast<int>(GetMenuState(restored, SC_CLOSE, MF_BYCOMMAND)));
}

TEST_F(WindowTest, ModalLoopsEndWithTheirResultCodes)
{
    // The owner is disabled while the loop runs and enabled again after.
    tesk_test::TestFrameWindow owner;
    ASSERT_TRUE(owner.Create(WS_POPUP));
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        int32_t result;
    };
    const Case cases[] = {
        {"close box", WM_SYSCOMMAND, SC_CLOSE, 2},
        {"WM_CLOSE", WM_CLOSE, 0, 2},
        {"Yes", WM_TIMER, 6, 6},
        {"Ok", WM_TIMER, 1, 1},
        {"No", WM_TIMER, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = MakeWindow(80, 40);
        window->ownerToCheck = owner.GetWindow();
        ASSERT_TRUE(window->CreateHiddenWindow(owner.GetWindow()));
        const HWND hwnd = window->GetWindow();
        EXPECT_EQ(owner.GetWindow(), ::GetWindow(hwnd, GW_OWNER));
        // The message is posted before the loop exists and waits in the queue until ShowModal
        // picks it up. A sent message would be handled before the loop had started.
        PostMessageW(hwnd, c.message, c.wParam, 0);
        EXPECT_EQ(c.result, window->ShowModal(owner.GetWindow()));
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(nullptr, window->GetWindow());
        EXPECT_TRUE(IsWindowEnabled(owner.GetWindow()));
        // Only the timer cases pass through OnTimer, so only they have sampled the owner and an
        // EndWithCode result.
        if (c.message == WM_TIMER) {
            EXPECT_FALSE(window->ownerEnabledInLoop);
            EXPECT_EQ(0, window->endResult);
        }
    }

    // A code that does not close leaves the loop running until a close comes.
    auto window = MakeWindow(80, 40);
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    PostMessageW(window->GetWindow(), WM_TIMER, 50, 0);
    PostMessageW(window->GetWindow(), WM_TIMER, 2, 0);
    EXPECT_EQ(2, window->ShowModal(nullptr));
    // "Timer 50" has no QueryClose entry after it: the unsupported code is dropped before any hook
    // is asked, and the second timer then ends the loop.
    EXPECT_EQ((std::vector<std::string> {"MenuSet null", "Timer 50", "Timer 2", "QueryClose 2"}), window->journal);

    // The quit message ends the loop with Cancel and is posted again.
    window = MakeWindow(80, 40);
    window->SetProperty(L"Title", L"quit");
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    PostQuitMessage(9);
    EXPECT_EQ(2, window->ShowModal(nullptr));
    MSG quit;
    // Taking the message out of the queue proves that it was posted again with its exit code of 9,
    // and keeps it away from later message loops on this thread.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(9u, quit.wParam);
}

// Pure arithmetic on fixed rectangles, so nothing here depends on the monitors. In the first line
// the left edge is 1920 + (1920 - 800) / 2 = 2480 and the top is (1040 - 600) / 2 = 220. The
// second window is larger than the area, so it keeps its size and starts at the area's corner.
TEST_F(WindowTest, FirstPlacementArithmetic)
{
    // Centred, never left of or above the work area.
    EXPECT_EQ((RECT {2480, 220, 3280, 820}), CenterInWorkArea(800, 600, RECT {1920, 0, 3840, 1040}));
    EXPECT_EQ((RECT {1920, 0, 4020, 1100}), CenterInWorkArea(2100, 1100, RECT {1920, 0, 3840, 1040}));
    // Odd remainders are cut toward zero.
    EXPECT_EQ((RECT {15, 25, 24, 35}), CenterInWorkArea(9, 10, RECT {10, 20, 30, 40}));

    struct Case {
        const char* what;
        RECT saved;
        // When true, the saved rectangle gives the size and width and height are ignored, which is
        // why those cases pass 0. Otherwise only its position counts.
        bool takeSavedSize;
        int32_t width;
        int32_t height;
        RECT expected;
    };
    const RECT work = {0, 0, 1000, 700};
    // Each axis is fitted separately. Wholly outside, it goes to the start of the work area: left
    // 5000 becomes 0 while top stays 100. Partly outside, it moves by the overflow: right 1200 is
    // 200 too far, so left goes from 800 to 600. A size beyond the work area is cut to it.
    const Case cases[] = {
        {"inside, measured size", {100, 100, 300, 200}, false, 400, 300, {100, 100, 500, 400}},
        {"inside, saved size", {100, 100, 300, 200}, true, 400, 300, {100, 100, 300, 200}},
        {"wholly right", {5000, 100, 5400, 400}, true, 0, 0, {0, 100, 400, 400}},
        {"wholly below, measured size", {100, 900, 300, 1000}, false, 50, 60, {100, 0, 150, 60}},
        {"wholly left and above", {-900, -900, -500, -600}, true, 0, 0, {0, 0, 400, 300}},
        {"partly off the right edge", {800, 100, 1200, 400}, true, 0, 0, {600, 100, 1000, 400}},
        {"partly below", {100, 600, 300, 800}, false, 200, 200, {100, 500, 300, 700}},
        {"wider and taller than the work area", {50, 50, 1500, 900}, true, 0, 0, {0, 0, 1000, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT fitted = FitSavedPlacement(c.saved, c.takeSavedSize, c.width, c.height, work);
        EXPECT_TRUE(fitted == c.expected) << ToString(fitted);
    }
}

// A layout moves the window by no more than its size changed. Growing from 100 to 150 at left 950
// would end at 1100, 100 too far, but the window moves just the 50 it grew, to 900. Shrinking from
// 800 to 700 at left -500 likewise moves it 100, to -400.
TEST_F(WindowTest, LaterLayoutsPushTheWindowBackIntoItsWorkArea)
{
    const RECT work = {0, 0, 1000, 700};
    struct Case {
        const char* what;
        RECT current;
        int32_t width;
        int32_t height;
        RECT expected;
    };
    const Case cases[] = {
        {"same size", {100, 100, 300, 300}, 200, 200, {100, 100, 300, 300}},
        {"grows past the right edge", {700, 100, 900, 300}, 500, 200, {500, 100, 1000, 300}},
        {"grows by less than the overflow", {950, 100, 1050, 300}, 150, 200, {900, 100, 1050, 300}},
        {"grows past the bottom", {100, 400, 300, 600}, 200, 500, {100, 200, 300, 700}},
        {"shrinks while off the left", {-100, 100, 300, 300}, 300, 200, {0, 100, 300, 300}},
        {"shrinks little while far off the left", {-500, 100, 300, 300}, 700, 200, {-400, 100, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT moved = ResizeWithinWorkArea(c.current, c.width, c.height, work);
        EXPECT_TRUE(moved == c.expected) << ToString(moved);
    }
}

// Without a saved placement the first layout measures the content, adds the frame and centres the
// result. The preferred height applies to the whole window and can raise the size used, but not
// the desired size reported.
TEST_F(WindowTest, FirstLayoutCentresTheMeasuredWindowInTheWorkArea)
{
    auto window = MakeWindow(200, 100);
    window->SetProperty(L"PreferredHeight", L"300");
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    window->PerformLayout();
    const HWND hwnd = window->GetWindow();
    const SIZE frame = GetWindowFrameSize(hwnd);
    EXPECT_EQ(200 + frame.cx, window->GetDesiredWindowWidth());
    EXPECT_EQ(100 + frame.cy, window->GetDesiredWindowHeight());
    const RECT work = GetDefaultWorkArea();
    EXPECT_TRUE(window->adjustedWork == work);
    // The type argument is needed because the frame height is a LONG while 300 is an int, and
    // std::max cannot deduce one type from both.
    const RECT expected = CenterInWorkArea(200 + frame.cx, std::max<int32_t>(300, 100 + frame.cy), work);
    EXPECT_TRUE(GetWindowScreenRect(hwnd) == expected) << ToString(GetWindowScreenRect(hwnd));
    EXPECT_TRUE(window->IsLaidOut());
    const SIZE client = GetClientSize(hwnd);
    const Rect& content = window->GetSingleChild()->GetBounds();
    // The content is stretched to fill the client area, beyond the 200 by 100 it asked for.
    EXPECT_EQ(client.cx, content.Width());
    EXPECT_EQ(client.cy, content.Height());

    // The minimum tracking size is the measured one.
    MINMAXINFO info = {};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(window->GetDesiredWindowWidth(), info.ptMinTrackSize.x);
    EXPECT_EQ(window->GetDesiredWindowHeight(), info.ptMinTrackSize.y);

    // AdjustInitialRect has the last word, but not below the measured size.
    auto adjusted = MakeWindow(200, 100);
    adjusted->adjust = true;
    ASSERT_TRUE(adjusted->CreateHiddenWindow(nullptr));
    adjusted->PerformLayout();
    // The size asked for equals the measured one, so the hook's offset of 5 must come through
    // unchanged.
    RECT shifted = CenterInWorkArea(adjusted->GetDesiredWindowWidth(), adjusted->GetDesiredWindowHeight(), work);
    OffsetRect(&shifted, 5, 5);
    EXPECT_TRUE(GetWindowScreenRect(adjusted->GetWindow()) == shifted);
}

// Saves through one window's close and restores through new windows that are laid out without
// being shown. The expected positions need a default work area that contains the saved rectangle;
// otherwise the fit would move it.
TEST_F(WindowTest, PlacementIsSavedOnCloseAndRestoredByTheFirstLayout)
{
    TemporaryRegistryKey key;
    const RECT saved = {40, 30, 440, 330};
    {
        auto window = MakeWindow(120, 60);
        window->SetCanResize(true);
        window->SetProperty(L"InitialPositionRegKey", key.ValuePath().c_str());
        ASSERT_TRUE(window->ShowModeless(nullptr));
        SetWindowPos(window->GetWindow(), nullptr, saved.left, saved.top, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(window->GetWindow(), WM_CLOSE, 0, 0);
        // The value is expected to be written on closing, so the window must really be gone before
        // the registry is read.
        ASSERT_EQ(nullptr, window->GetWindow());
    }
    DWORD type = 0;
    const std::vector<BYTE> bytes = key.Read(type);
    ASSERT_EQ(20u, bytes.size());
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    // A 4-byte signature, then left, top, right and bottom as 32-bit little-endian numbers. 440 is
    // 0x1B8 and is stored as B8 01 00 00; 330 is 0x14A and is stored as 4A 01 00 00.
    const BYTE expectedBytes[20] = {0x28, 0x34, 0xB8, 0x00, 40, 0, 0, 0, 30, 0, 0, 0, 0xB8, 1, 0, 0, 0x4A, 1, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(expectedBytes, expectedBytes + 20), bytes);

    // A resizable window takes the saved rectangle whole; a fixed one only
    // the position.
    for (const bool resizable : {true, false}) {
        SCOPED_TRACE(resizable ? "resizable" : "fixed size");
        auto window = MakeWindow(120, 60);
        window->SetCanResize(resizable);
        window->SetProperty(L"InitialPositionRegKey", key.ValuePath().c_str());
        ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
        window->PerformLayout();
        const RECT placed = GetWindowScreenRect(window->GetWindow());
        const RECT expected = resizable ? saved
                                        : RECT {saved.left, saved.top, saved.left + window->GetDesiredWindowWidth(),
                                              saved.top + window->GetDesiredWindowHeight()};
        EXPECT_TRUE(placed == expected) << ToString(placed);
    }
}

// A saved value counts only if type, size, signature and edge order are all right. Each bad case
// breaks one of these and is checked twice: the reader must refuse it, and the first layout must
// fall back to centring.
TEST_F(WindowTest, SavedPlacementOfTheWrongTypeSizeOrSignatureIsIgnored)
{
    BYTE good[20];
    EncodeSavedPlacement(RECT {40, 30, 440, 330}, good);
    BYTE foreign[20];
    std::copy(good, good + 20, foreign);
    foreign[0] = 0x29;
    // The first 20 bytes are a valid record, so this case fails on its length alone: the size must
    // match exactly, not just suffice.
    BYTE longer[24] = {};
    std::copy(good, good + 20, longer);
    BYTE inverted[20];
    // Left and top lie beyond right and bottom, so the signature and the size are right but the
    // rectangle is not.
    EncodeSavedPlacement(RECT {440, 330, 40, 30}, inverted);
    struct Case {
        const char* what;
        DWORD type;
        const BYTE* data;
        DWORD size;
        bool restored;
    };
    const Case cases[] = {
        {"the saved rectangle", REG_BINARY, good, 20, true},
        {"foreign signature", REG_BINARY, foreign, 20, false},
        {"shorter", REG_BINARY, good, 16, false},
        {"longer", REG_BINARY, longer, 24, false},
        {"empty", REG_BINARY, good, 0, false},
        {"REG_SZ of the same bytes", REG_SZ, good, 20, false},
        {"REG_DWORD", REG_DWORD, good, 4, false},
        {"REG_NONE of the same bytes", REG_NONE, good, 20, false},
        {"right of left", REG_BINARY, inverted, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case starts without the value of the one before.
        TemporaryRegistryKey key;
        ASSERT_TRUE(key.Write(c.type, c.data, c.size));
        RECT read = {};
        EXPECT_EQ(c.restored, ReadSavedPlacement(key.ValuePath().c_str(), read));

        auto window = MakeWindow(120, 60);
        window->SetCanResize(true);
        window->SetProperty(L"InitialPositionRegKey", key.ValuePath().c_str());
        ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
        window->PerformLayout();
        const RECT centred =
            CenterInWorkArea(window->GetDesiredWindowWidth(), window->GetDesiredWindowHeight(), GetDefaultWorkArea());
        const RECT placed = GetWindowScreenRect(window->GetWindow());
        EXPECT_TRUE(placed == (c.restored ? RECT {40, 30, 440, 330} : centred)) << ToString(placed);
    }
    // A missing value and an unusable path are ignored as well.
    RECT read = {};
    EXPECT_FALSE(ReadSavedPlacement(L"HKCU\\Software\\LumoraTests\\NoSuchKey\\\\Placement", read));
    EXPECT_FALSE(ReadSavedPlacement(L"HKXX\\Software\\\\Placement", read));
    // Writing reports an unusable path through its return value, just as reading does.
    EXPECT_FALSE(WriteSavedPlacement(L"nowhere", RECT {}));
}

// The saved rectangle is 300 by 200 and far outside on both axes. The nearest monitor is found
// from its top left corner, and the window must land in the corner of that work area with its
// saved size.
TEST_F(WindowTest, SavedRectangleOffScreenIsBroughtIntoTheNearestWorkArea)
{
    TemporaryRegistryKey key;
    ASSERT_TRUE(WriteSavedPlacement(key.ValuePath().c_str(), RECT {100000, -90000, 100300, -89800}));
    auto window = MakeWindow(120, 60);
    window->SetCanResize(true);
    window->SetProperty(L"InitialPositionRegKey", key.ValuePath().c_str());
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    window->PerformLayout();
    const RECT work = GetPointWorkArea(POINT {100000, -90000});
    const RECT placed = GetWindowScreenRect(window->GetWindow());
    EXPECT_TRUE(placed == (RECT {work.left, work.top, work.left + 300, work.top + 200})) << ToString(placed);
}

// Maximizing needs a resizable window, an agreeing hook, CanMaximize and a measured size that fits
// the work area. The steps change one condition at a time, so each refusal has a single cause.
TEST_F(WindowTest, MinimizeAndMaximizeRequestsAreRefusedAsThePropertiesSay)
{
    auto window = MakeWindow(100, 80);
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    window->PerformLayout();
    EXPECT_TRUE(window->RefuseMaximize());  // not resizable
    window->SetCanResize(true);
    EXPECT_FALSE(window->RefuseMaximize());
    window->allowMaximize = false;
    EXPECT_TRUE(window->RefuseMaximize());
    window->allowMaximize = true;
    window->SetCanMaximize(false);
    EXPECT_TRUE(window->RefuseMaximize());
    // Minimizing has its own property and is still allowed although maximizing has just been
    // refused.
    EXPECT_FALSE(window->RefuseMinimize());
    window->SetCanMinimize(false);
    EXPECT_TRUE(window->RefuseMinimize());

    // Content larger than the work area: maximizing is swallowed even though
    // the hook would agree.
    const RECT work = GetDefaultWorkArea();
    // Content 50 pixels wider than the work area makes the measured window too wide, although both
    // properties and the hook allow maximizing.
    auto large = MakeWindow(work.right - work.left + 50, 100);
    large->SetCanResize(true);
    ASSERT_TRUE(large->ShowModeless(nullptr));
    EXPECT_TRUE(large->RefuseMaximize());
    SendMessageW(large->GetWindow(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(large->IsMaximized());
}

// Checks the gripper in two ways, by the pixels it paints and by the hit test in the corner.
TEST_F(WindowTest, ResizeGripperIsPaintedAndHitInTheCorner)
{
    // No content: only the window's background and the gripper are painted.
    auto window = std::make_unique<Window>();
    window->SetCanResize(true);
    window->SetHasResizeGripper(true);
    window->SetProperty(L"TitleBarStyle", L"None");
    window->SetProperty(L"BackgroundColor", L"#FFFFFF");
    window->SetProperty(L"PreferredWidth", L"100");
    window->SetProperty(L"PreferredHeight", L"80");
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    window->PerformLayout();
    const HWND hwnd = window->GetWindow();
    const SIZE client = GetClientSize(hwnd);
    // Leaves enough room for the middle of the window to lie clear of the gripper.
    ASSERT_GT(client.cx, 40);

    RECT gripper;
    // With an empty bitmap reference the gripper takes its size from the system scroll bar metrics
    // and sits in the bottom right corner of the client area.
    ASSERT_TRUE(window->GetGripperRect(BitmapRef(), gripper));
    EXPECT_TRUE(gripper ==
        (RECT {client.cx - GetSystemMetrics(SM_CXVSCROLL), client.cy - GetSystemMetrics(SM_CYHSCROLL), client.cx,
            client.cy}));

    // Paints the window into a bitmap and counts the pixels that are not background white, first
    // those inside the gripper rectangle and then those outside.
    auto countInk = [&](Window& w) {
        DibCanvas canvas(client.cx, client.cy, 32);
        const Rect clip(0, 0, client.cx, client.cy);
        w.Paint(canvas.Dc(), &clip, false);
        int inside = 0;
        int outside = 0;
        for (int32_t y = 0; y < client.cy; ++y) {
            for (int32_t x = 0; x < client.cx; ++x) {
                const POINT p = {x, y};
                if (canvas.Pixel(x, y) != RGB(255, 255, 255))
                    ++(PtInRect(&gripper, p) ? inside : outside);
            }
        }
        return std::make_pair(inside, outside);
    };
    const auto shown = countInk(*window);
    EXPECT_GT(shown.first, 0);
    EXPECT_EQ(0, shown.second);
    window->SetHasResizeGripper(false);
    EXPECT_EQ(0, countInk(*window).first);
    window->SetHasResizeGripper(true);

    // Two pixels in from the corner lies inside the gripper. The hit test takes screen
    // coordinates, hence the conversion.
    POINT corner = {client.cx - 2, client.cy - 2};
    ClientToScreen(hwnd, &corner);
    EXPECT_EQ(HTBOTTOMRIGHT, SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)));
    POINT middle = {client.cx / 2, client.cy / 2};
    ClientToScreen(hwnd, &middle);
    EXPECT_NE(HTBOTTOMRIGHT, SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)));
    // HasResizeGripper is still true here, so the hit depends on CanResize as well.
    window->SetCanResize(false);
    EXPECT_NE(HTBOTTOMRIGHT, SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)));
}

// With an image set, the gripper is exactly as large as the image, here 6 by 5 pixels of one
// colour, and every other pixel keeps the background.
TEST_F(WindowTest, GripperImageReplacesTheSystemGripper)
{
    testsupport::TempFolder folder(L"gripper");
    tesk_test::StripSpec strip;
    strip.colors = {RGB(200, 0, 100)};
    strip.blockWidth = 6;
    strip.height = 5;
    const std::wstring image = tesk_test::WriteStripPng(folder, L"grip.png", strip);

    auto window = std::make_unique<Window>();
    window->SetCanResize(true);
    window->SetHasResizeGripper(true);
    window->SetProperty(L"TitleBarStyle", L"None");
    window->SetProperty(L"BackgroundColor", L"#FFFFFF");
    window->SetProperty(L"PreferredWidth", L"60");
    window->SetProperty(L"PreferredHeight", L"40");
    ASSERT_EQ(kErrorNone, window->SetProperty(L"ResizeGripperImageId", image.c_str()));
    ASSERT_TRUE(window->CreateHiddenWindow(nullptr));
    window->PerformLayout();
    const SIZE client = GetClientSize(window->GetWindow());
    DibCanvas canvas(client.cx, client.cy, 32);
    const Rect clip(0, 0, client.cx, client.cy);
    window->Paint(canvas.Dc(), &clip, false);
    int inked = 0;
    for (int32_t y = 0; y < client.cy; ++y) {
        for (int32_t x = 0; x < client.cx; ++x) {
            // The last 6 columns and the last 5 rows of the client area.
            const bool inCorner = x >= client.cx - 6 && y >= client.cy - 5;
            EXPECT_EQ(inCorner ? RGB(200, 0, 100) : RGB(255, 255, 255), canvas.Pixel(x, y)) << x << "," << y;
            inked += inCorner;
        }
    }
    // 6 * 5 = 30 pixels, which also proves that the client area was large enough to hold the whole
    // image.
    EXPECT_EQ(30, inked);
    // A clip that misses the corner paints no gripper.
    DibCanvas clipped(client.cx, client.cy, 32);
    const Rect topLeft(0, 0, 10, 10);
    window->Paint(clipped.Dc(), &topLeft, false);
    EXPECT_EQ(RGB(255, 255, 255), clipped.Pixel(client.cx - 1, client.cy - 1));
}

TEST_F(WindowTest, MenuMessagesReachTheirHooks)
{
    RecordingWindow window;
    ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
    // Creating the window has already recorded "MenuSet null", which would spoil the exact
    // comparison below.
    window.journal.clear();
    const HMENU menu = CreatePopupMenu();
    window.probeMenu = menu;
    const HWND hwnd = window.GetWindow();
    SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // The low word of lParam is the position of the popup, here 3; a non-zero high word, as in the
    // next message, marks the window menu.
    SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(3, 0));
    SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_EQ(
        (std::vector<std::string> {"InitMenu", "InitMenuPopup 3", "InitMenuPopup 0 window menu"}), window.journal);
    // The menu was not attached to the window, so the test has to destroy it.
    DestroyMenu(menu);
}

// An asynchronous activation posts a message of its own to the window. Exactly one must be waiting
// after the call, and none once the queue has been pumped, so handling it must not post another.
TEST_F(WindowTest, ActivateAsynchronouslyGoesThroughTheQueue)
{
    Window window;
    window.Activate(true);  // no window: nothing
    ASSERT_TRUE(window.CreateHiddenWindow(nullptr));
    ASSERT_NE(0u, GetActivateAsyncMessage());
    // Repeated calls must give the same number, or a queued message would not be recognised.
    EXPECT_EQ(GetActivateAsyncMessage(), GetActivateAsyncMessage());
    window.Activate(true);
    EXPECT_EQ(1, tesk_test::CountQueuedMessages(window.GetWindow(), GetActivateAsyncMessage()));
    PumpMessages();
    EXPECT_EQ(0, tesk_test::CountQueuedMessages(window.GetWindow(), GetActivateAsyncMessage()));
}

// Parses a small document from a file and checks that attributes and the child element arrive in
// the Window. No HWND is created.
TEST_F(WindowTest, MarkupBuildsAWindowWithItsContent)
{
    ElementParser parser;
    // The parser reads a document from a file id; write one to the temp folder.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"tesk-window-" + std::to_wstring(GetCurrentProcessId()) + L".xml";
    const char document[] = "<Window Title='Printers' CanResize='true' TitleBarStyle='Tool' PreferredWidth='300'>"
                            "  <VerticalPanel Id='body'/>"
                            "</Window>";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    // One byte less than the array leaves out the terminating zero, which is not part of the
    // document.
    WriteFile(file, document, sizeof(document) - 1, &written, nullptr);
    CloseHandle(file);
    std::unique_ptr<Element> root(parser.Parse((L"file:" + path).c_str(), nullptr));
    // Deleted before the assertions, so the file is removed even when parsing has failed.
    DeleteFileW(path.c_str());
    ASSERT_NE(nullptr, root) << std::wstring(parser.GetErrorText() ? parser.GetErrorText() : L"");
    // The cast pointer only refers to the element; root remains the owner.
    auto* window = static_cast<Window*>(root->QueryType(Window::GetClassTypeId()));
    ASSERT_NE(nullptr, window);
    EXPECT_STREQ(L"Printers", window->GetTitle());
    EXPECT_TRUE(window->GetCanResize());
    EXPECT_EQ(kTitleBarTool, window->GetTitleBarStyle());
    EXPECT_NE(nullptr, window->FindById(L"body"));
}

}  // namespace
}  // namespace tesk
