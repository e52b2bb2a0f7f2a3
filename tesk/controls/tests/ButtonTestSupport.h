#pragma once

// What the button tests share: a running application with the controls
// installed, a shown framework window whose root panel records the control
// notifications that bubble up to it, and mouse and key input posted to that
// window the way the system queues it.

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk_test {

// Records the notifications and unhandled input that bubble up to it, naming
// the source by its Id.
class JournalPanel : public tesk::VerticalPanel {
public:
    bool OnButtonClicked(tesk::Element* source) override { return Record("Clicked", source); }
    bool OnCheckedChanged(tesk::Element* source) override { return Record("CheckedChanged", source); }
    bool OnRadioButtonSelected(tesk::Element* source) override { return Record("RadioSelected", source); }
    bool OnButtonDown(int32_t button, tesk::Point*, tesk::Element*) override
    {
        journal.push_back("ButtonDown " + std::to_string(button));
        return false;
    }

    std::vector<std::string> journal;

private:
    bool Record(const char* what, tesk::Element* source);
};

std::string Narrow(const wchar_t* text);

// The system's visual styles, or none (the classic look), for one scope.
class ThemeScope {
public:
    explicit ThemeScope(bool themed);
    ~ThemeScope();
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;

private:
    tesk::ThemeFunctions none_;
};

// Away from the places other tests put their windows, so that the window under
// the cursor is this one.
const tesk::Rect kControlWindowPlacement(640, 420, 840, 620);

class ControlsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window, lays it out and shows it without activating it.
    void ShowWindow();
    // Adds an element made by the registry under the root (or the parent), with an Id.
    tesk::Element* Add(const wchar_t* typeName, const wchar_t* id, tesk::Element* parent = nullptr);

    HWND Hwnd() const { return window_->GetWindow(); }
    // A screen point inside the element's bounds, dx and dy from its top-left.
    POINT ScreenPoint(tesk::Element* element, int dx = 4, int dy = 4) const;
    // A screen point inside the window but outside every control.
    POINT OutsidePoint() const;
    // Moves the cursor there, posts the mouse message at the point and
    // dispatches the queue.
    void Mouse(UINT message, POINT screen);
    void Key(UINT message, WPARAM key);
    // Through the framework's pre-translation, as the message loop would.
    bool PreTranslate(UINT message, WPARAM key);

    std::unique_ptr<TestFrameWindow> window_;
    JournalPanel* root_ = nullptr;  // owned by the window
};

}  // namespace tesk_test
