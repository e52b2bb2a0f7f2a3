#pragma once

// What the tests of the scrolling controls share: an application with the
// controls registered, classic drawing (no visual styles), a clock the tests
// move themselves, direct timer ticks and mouse messages whose position comes
// from the message as the window's routing reads it.

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/Geometry.h"
#include "tesk/core/runtime/UiTimer.h"
#include "tesk/testsupport/RealInput.h"
#include "tesk/testsupport/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>

namespace tesk_test {

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHooks_ = tesk::GetFrameworkHooks();
        tesk::InstallControls();
        ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
        tesk::SetThemeFunctionsForTesting(&noThemes_);
        now_ = 100000;
        tesk::SetUiTimerClock(&Clock);
    }
    void TearDown() override
    {
        if (window_)
            ReleaseCapture();
        window_.reset();
        PumpMessages();
        tesk::SetFocusElement(nullptr);
        tesk::SetUiTimerClock(nullptr);
        tesk::SetThemeFunctionsForTesting(nullptr);
        tesk::TeskApplication::Shutdown();
        tesk::InstallFrameworkHooks(savedHooks_);
    }

    // A hidden popup window at the placement whose only child is the element,
    // stretched over the whole client area.
    void MakeWindow(tesk::Element* element, tesk::Rect placement)
    {
        window_ = std::make_unique<TestFrameWindow>(placement);
        element->SetFillHorizontal(true);
        element->SetFillVertical(true);
        ASSERT_EQ(0, window_->AddChild(element));
        ASSERT_TRUE(window_->Create());
        window_->RequestLayout();
        PumpMessages();
    }
    HWND Hwnd() const { return window_->GetWindow(); }
    // The window's client origin on the screen.
    tesk::Point ClientOrigin() const
    {
        POINT origin {0, 0};
        ClientToScreen(Hwnd(), &origin);
        return tesk::Point(origin.x, origin.y);
    }

    // Sends a mouse message as the system would: dispatched from the queue,
    // so that its position is the one GetMessagePos answers, with the cursor
    // at the client point. The cursor is shared with the other test programs
    // of the Wine session: a message taken with another position is dropped
    // undispatched and posted again.
    void Mouse(UINT message, tesk::Point client, WPARAM keys = 0)
    {
        PumpMessages();
        MSG taken {};
        ASSERT_TRUE(TakeAt(message, keys, MAKELPARAM(client.x, client.y), client, taken));
        DispatchMessageW(&taken);
        PumpMessages();
    }
    // Moves the position of the message being processed without any mouse message.
    void PointAt(tesk::Point client)
    {
        PumpMessages();
        MSG taken {};
        ASSERT_TRUE(TakeAt(kPositionMessage, 0, 0, client, taken));
    }
    void Key(UINT key)
    {
        SendMessageW(Hwnd(), WM_KEYDOWN, key, 1);
        SendMessageW(Hwnd(), WM_KEYUP, key, 0xC0000001);
    }

    // The running timer's interval, 0 when the timer is stopped.
    static int32_t TimerInterval(const tesk::UiTimer& timer)
    {
        const tesk::UiTimerEntry* entry = tesk::FindUiTimerEntry(timer.GetId());
        return entry ? entry->GetInterval() : 0;
    }
    // Moves the clock to the timer's due time and delivers its tick.
    static void Tick(const tesk::UiTimer& timer)
    {
        tesk::UiTimerEntry* entry = tesk::FindUiTimerEntry(timer.GetId());
        ASSERT_NE(nullptr, entry);
        now_ = entry->GetDue();
        entry->Fire();
    }

    std::unique_ptr<TestFrameWindow> window_;

private:
    // Carries only a position; the window passes it to DefWindowProc.
    static constexpr UINT kPositionMessage = WM_APP + 0x1F1;

    bool TakeAt(UINT message, WPARAM wParam, LPARAM lParam, tesk::Point client, MSG& taken)
    {
        const tesk::Point origin = ClientOrigin();
        const POINT screen {origin.x + client.x, origin.y + client.y};
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (!MoveCursor(screen.x, screen.y) || !PostMessageW(Hwnd(), message, wParam, lParam))
                return false;
            if (PeekMessageW(&taken, Hwnd(), message, message, PM_REMOVE) && taken.pt.x == screen.x &&
                taken.pt.y == screen.y)
                return true;
        }
        return false;
    }

    static DWORD WINAPI Clock() { return now_; }

    static inline uint32_t now_ = 0;
    tesk::ThemeFunctions noThemes_;
    tesk::FrameworkHooks savedHooks_;
};

}  // namespace tesk_test
