#pragma once

// What the fade panel tests share: a running application with the controls
// registered, a hidden host window for the panels' timers, solid children,
// and the colour a constant-alpha blend gives.

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/runtime/UiTimer.h"
#include "tesk/core/tests/TestFrameWindow.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tesk_controls_test {

class FadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHooks_ = tesk::GetFrameworkHooks();
        tesk::InstallControls();
        ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
        host_.reset(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(host_);
        now_ = 500000;
        tesk::SetUiTimerClock(&FakeClock);
    }
    void TearDown() override
    {
        host_.reset();
        tesk_test::PumpMessages();
        tesk::SetUiTimerClock(nullptr);
        tesk::TeskApplication::Shutdown();
        tesk::InstallFrameworkHooks(savedHooks_);
    }

    HWND Host() const { return host_.get(); }

    // A child that paints one colour over the whole panel.
    static tesk_test::ProbeElement* SolidChild(COLORREF color)
    {
        auto* child = new tesk_test::ProbeElement(color);
        child->SetFillHorizontal(true);
        child->SetFillVertical(true);
        return child;
    }

    // The interval the timer runs with; 0 when it is stopped or was never started.
    static int32_t TimerInterval(const tesk::UiTimer& timer)
    {
        const tesk::UiTimerEntry* entry = tesk::FindUiTimerEntry(timer.GetId());
        return entry ? entry->GetInterval() : 0;
    }
    // Moves the timers' clock on by the timer's interval and delivers its
    // tick as its WM_TIMER would. False when the timer is not running.
    static bool FireTimer(const tesk::UiTimer& timer)
    {
        tesk::UiTimerEntry* entry = tesk::FindUiTimerEntry(timer.GetId());
        if (!entry || entry->GetInterval() <= 0)
            return false;
        now_ += static_cast<DWORD>(entry->GetInterval());
        entry->Fire();
        return true;
    }
    static DWORD WINAPI FakeClock() { return now_; }

private:
    static inline DWORD now_ = 0;
    tesk::FrameworkHooks savedHooks_;
    win32::UniqueWindow host_;
};

// dst blended with src at constant alpha, per channel as AlphaBlend does it.
inline COLORREF Blend(COLORREF dst, COLORREF src, int alpha)
{
    auto channel = [alpha](int d, int s) { return (s * alpha + d * (255 - alpha)) / 255; };
    return RGB(channel(GetRValue(dst), GetRValue(src)), channel(GetGValue(dst), GetGValue(src)),
        channel(GetBValue(dst), GetBValue(src)));
}

// Colours equal within the rounding of the blend.
inline ::testing::AssertionResult NearColor(COLORREF expected, COLORREF actual)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (close(GetRValue(expected), GetRValue(actual)) && close(GetGValue(expected), GetGValue(actual)) &&
        close(GetBValue(expected), GetBValue(actual)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "expected 0x" << expected << ", got 0x" << actual;
}

}  // namespace tesk_controls_test
