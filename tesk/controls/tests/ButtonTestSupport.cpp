/*
 * Puts the test program on a desktop of its own and builds a fresh framework, window and recording
 * root panel around each test. The desktop switch runs once, before the first test; SetUp confirms
 * it, then installs the controls, initializes the application and makes the window, and TearDown
 * takes the window down before the application. A test adds its elements, calls ShowWindow, drives
 * input through Mouse, Key or PreTranslate, and reads what reached root_->journal.
 */
#include "tesk/controls/tests/ButtonTestSupport.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "tesk/testsupport/RealInput.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

namespace tesk_test {

namespace {

// The cursor, the active window and the window under a point belong to the
// desktop, which every test program of a run would otherwise share: each
// program takes a desktop of its own before it makes its first window.
class PrivateDesktop : public testing::Environment {
public:
    void SetUp() override
    {
        wchar_t name[64];
        wsprintfW(name, L"tesk_controls_%lu", GetCurrentProcessId());
        desktop_ = CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        // Windows refuses this call once the thread owns a window, hence the early environment. If
        // either step fails the thread stays where it was, and the name check in
        // ControlsTest::SetUp fails.
        if (desktop_)
            SetThreadDesktop(desktop_);
    }

private:
    HDESK desktop_ = nullptr;  // the process's until it ends
};

// The initializer registers the environment before main runs; googletest then owns and deletes the
// object.
testing::Environment* const g_privateDesktop = testing::AddGlobalTestEnvironment(new PrivateDesktop);

}  // namespace

bool JournalPanel::Record(const char* what, tesk::Element* source)
{
    // An entry reads "Clicked box" for a source whose Id is box, and "Clicked ?" when there is no
    // source.
    journal.push_back(std::string(what) + " " + win32::ToUtf8(source ? source->GetId() : L"?"));
    return false;
}

ThemeScope::ThemeScope(bool themed)
{
    if (!themed)
        tesk::SetThemeFunctionsForTesting(&none_);
}

ThemeScope::~ThemeScope()
{
    // Puts the default functions back before none_, whose address was handed over, is destroyed.
    tesk::SetThemeFunctionsForTesting(nullptr);
}

void ControlsTest::SetUp()
{
    wchar_t desktop[64] = {};
    // The size is in bytes and leaves out the last character, so the zeroed buffer stays
    // terminated whatever is written.
    GetUserObjectInformationW(
        GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, desktop, sizeof(desktop) - sizeof(wchar_t), nullptr);
    ASSERT_EQ(0, wcsncmp(desktop, L"tesk_controls_", 14)) << "on a desktop of this program's own";
    PumpMessages();
    tesk::InstallControls();
    ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
    window_ = std::make_unique<TestFrameWindow>(kControlWindowPlacement);
    root_ = new JournalPanel;
    ASSERT_EQ(tesk::kErrorNone, window_->AddChild(root_));
}

void ControlsTest::TearDown()
{
    if (GetCapture())
        ReleaseCapture();
    // The window, and root_ with it, goes while the framework is still initialized; the pump then
    // handles messages its destruction left queued.
    window_.reset();
    PumpMessages();
    tesk::SetFocusElement(nullptr);
    tesk::TeskApplication::Shutdown();
}

void ControlsTest::ShowWindow()
{
    // Shown at the placement where these tests point the cursor.
    if (!MayUseRealInput())
        return;
    ASSERT_TRUE(window_->Create(WS_POPUP));
    window_->RequestLayout();
    PumpMessages();
    ::ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
    PumpMessages();
}

tesk::Element* ControlsTest::Add(const wchar_t* typeName, const wchar_t* id, tesk::Element* parent)
{
    tesk::ElementFactory factory = tesk::GetElementFactory(typeName);
    EXPECT_NE(nullptr, factory) << win32::ToUtf8(typeName);
    if (!factory)
        return nullptr;
    tesk::Element* element = factory();
    EXPECT_EQ(tesk::kErrorNone, element->SetId(id));
    EXPECT_EQ(tesk::kErrorNone, (parent ? parent : root_)->AddChild(element));
    return element;
}

POINT ControlsTest::ScreenPoint(tesk::Element* element, int dx, int dy) const
{
    POINT point = {element->GetBounds().left + dx, element->GetBounds().top + dy};
    ClientToScreen(Hwnd(), &point);
    return point;
}

POINT ControlsTest::OutsidePoint() const
{
    // Two pixels in from the bottom right corner: a 200 x 200 window gives client point 198, 198.
    POINT point = {kControlWindowPlacement.Width() - 2, kControlWindowPlacement.Height() - 2};
    ClientToScreen(Hwnd(), &point);
    return point;
}

void ControlsTest::Mouse(UINT message, POINT screen)
{
    // The real cursor moves first, so code that asks for the cursor position agrees with the
    // posted message.
    MoveCursor(screen.x, screen.y);
    POINT client = screen;
    ScreenToClient(Hwnd(), &client);
    WPARAM keys = 0;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_MOUSEMOVE)
        keys = (GetKeyState(VK_LBUTTON) & 0x8000) ? MK_LBUTTON : 0;
    PostMessageW(Hwnd(), message, keys, MAKELPARAM(client.x, client.y));
    PumpMessages();
}

void ControlsTest::Key(UINT message, WPARAM key)
{
    // Sent straight to the window procedure, past the queue and pre-translation. Both values carry
    // a repeat count of 1; the key-up one also has the previous-state and transition bits set.
    SendMessageW(Hwnd(), message, key, message == WM_KEYUP ? 0xC0000001 : 1);
}

bool ControlsTest::PreTranslate(UINT message, WPARAM key)
{
    MSG msg = {Hwnd(), message, key, 0, 0, {0, 0}};
    return tesk::PreTranslateWindowMessageCore(Hwnd(), &msg);
}

}  // namespace tesk_test
