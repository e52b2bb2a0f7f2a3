/*
 * Brings the framework up around each test and takes it down in reverse, with helpers for a test
 * window, a scrolled child, clipboard text and window text. SetUp must succeed before
 * CreateWindowWith builds on it; TearDown copes with a set-up that stopped early.
 */
#include "tesk/controls/tests/HostedControlFixture.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <ole2.h>

#include <cstring>

namespace tesk_test {

void HostedControlTest::SetUp()
{
    savedHooks_ = tesk::GetFrameworkHooks();
    // S_FALSE, meaning OLE was already initialised on this thread, also counts as success and
    // still needs its OleUninitialize.
    oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
    ASSERT_TRUE(oleInitialized_);
    tesk::InstallControls();
    ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
}

void HostedControlTest::TearDown()
{
    window_.reset();
    PumpMessages();
    tesk::SetFocusElement(nullptr);
    tesk::TeskApplication::Shutdown();
    tesk::InstallFrameworkHooks(savedHooks_);
    if (oleInitialized_)
        OleUninitialize();
}

void HostedControlTest::CreateWindowWith(tesk::Element* root)
{
    window_ = std::make_unique<TestFrameWindow>(tesk::Rect(10, 10, 210, 130));
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(tesk::kErrorNone, window_->AddChild(root));
    ASSERT_TRUE(window_->Create());
    window_->RequestLayout();
    PumpMessages();
}

void ScrollingPanel::Arrange(const tesk::Rect& rect)
{
    tesk::Element::Arrange(rect);
    if (tesk::Element* child = GetChild(0))
        child->Arrange(childRect_);
}

void ScrollingPanel::MapPointFromChild(tesk::Point* point)
{
    tesk::Rect content;
    GetContentRect(content);
    // With content.left 5 and scroll_.x 20, child x 30 becomes 15.
    point->x += content.left - scroll_.x;
    point->y += content.top - scroll_.y;
}

bool SetClipboardText(HWND owner, const wchar_t* text)
{
    if (!OpenClipboard(owner))
        return false;
    bool ok = EmptyClipboard() != FALSE;
    if (ok && text) {
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (block) {
            std::memcpy(GlobalLock(block), text, bytes);
            GlobalUnlock(block);
            // On success the system owns the block, so it is freed only on failure.
            ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
            if (!ok)
                GlobalFree(block);
        } else {
            ok = false;
        }
    }
    CloseClipboard();
    return ok;
}

std::wstring GetWindowTextOf(HWND window)
{
    // The extra character holds the terminator; the resize then trims to the length actually
    // copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace tesk_test
