#pragma once

// A concrete framework window for the tests: a popup (or any style) placed at
// a fixed rectangle by its layout, with counters of the hooks it receives,
// and an element that records what reaches it.

#include "tesk/core/elements/Panel.h"
#include "tesk/core/runtime/FrameworkWindowClass.h"
#include "tesk/core/windows/WindowBase.h"

#include <string>
#include <vector>

namespace tesk_test {

class TestFrameWindow : public tesk::WindowBase {
public:
    explicit TestFrameWindow(tesk::Rect placement = tesk::Rect(10, 10, 110, 70)) : placement_(placement) {}

    bool Create(DWORD style = WS_POPUP, DWORD extendedStyle = 0);
    void PerformLayout() override
    {
        ++performLayoutCount;
        Arrange(placement_);
    }
    void OnWindowCreated() override { ++windowCreatedCount; }
    void OnAfterInitialized() override { ++afterInitializedCount; }
    bool OnMenuCommand(UINT id) override
    {
        journal.push_back("MenuCommand " + std::to_string(id));
        return false;
    }
    bool OnAcceleratorCommand(UINT id) override
    {
        journal.push_back("AcceleratorCommand " + std::to_string(id));
        return false;
    }
    void OnFontChanged() override
    {
        journal.push_back("FontChanged");
        WindowBase::OnFontChanged();
    }

    void SetPlacement(tesk::Rect placement) { placement_ = placement; }

    int performLayoutCount = 0;
    int windowCreatedCount = 0;
    int afterInitializedCount = 0;
    std::vector<std::string> journal;

private:
    tesk::Rect placement_;
};

// A panel that paints a solid colour over its bounds and records each paint
// call's clip, the input that reaches it and its layout calls.
class ProbeElement : public tesk::Panel {
public:
    explicit ProbeElement(COLORREF color = RGB(255, 0, 0)) : color_(color) {}

    void Paint(HDC dc, const tesk::Rect* clip, bool highlighted) override;
    void Measure(tesk::Size available) override
    {
        ++measureCount;
        tesk::Panel::Measure(available);
    }
    void Arrange(const tesk::Rect& rect) override
    {
        ++arrangeCount;
        tesk::Panel::Arrange(rect);
    }
    void OnHostWindowChanged() override
    {
        journal.push_back(GetHostWindow() ? "HostWindow" : "NoHostWindow");
        tesk::Panel::OnHostWindowChanged();
    }
    bool OnButtonDown(int32_t button, tesk::Point*, tesk::Element*) override
    {
        journal.push_back("ButtonDown " + std::to_string(button));
        return passOn;
    }
    bool OnButtonUp(int32_t button, tesk::Point*, tesk::Element*) override
    {
        journal.push_back("ButtonUp " + std::to_string(button));
        return passOn;
    }
    bool OnButtonDoubleClick(int32_t button, tesk::Point*, tesk::Element*) override
    {
        journal.push_back("ButtonDoubleClick " + std::to_string(button));
        return passOn;
    }
    bool OnKeyDown(UINT key, LPARAM, tesk::Element* target) override
    {
        journal.push_back("KeyDown " + std::to_string(key) + (target == this ? " self" : " bubbled"));
        return passOn;
    }
    bool OnChar(wchar_t character, tesk::Element*) override
    {
        journal.push_back(std::string("Char ") + static_cast<char>(character));
        return passOn;
    }
    void OnMouseEnter() override { journal.push_back("MouseEnter"); }
    void OnMouseLeave() override { journal.push_back("MouseLeave"); }
    void OnGotFocus() override { journal.push_back("GotFocus"); }
    void OnLostFocus() override { journal.push_back("LostFocus"); }

    bool passOn = true;  // the handlers' answer: true goes on to the parent
    int measureCount = 0;
    int arrangeCount = 0;
    std::vector<tesk::Rect> clips;
    std::vector<std::string> journal;

private:
    COLORREF color_;
};

// Takes every message waiting for this thread's windows.
void PumpMessages();
// The number of messages of that number waiting for the window (none removed).
int CountQueuedMessages(HWND window, UINT message);

}  // namespace tesk_test
