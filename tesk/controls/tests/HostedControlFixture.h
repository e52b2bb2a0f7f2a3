#pragma once

// What the tests of hosted native controls share: an application with the
// controls registered and OLE initialised (hosted controls register drop
// targets), a hidden framework window, a panel that records the events that
// bubble up to it, and a panel that scrolls and clips its one child.

#include "tesk/base/FrameworkHooks.h"
#include "tesk/core/elements/SingleChildPanel.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/tests/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk_test {

class HostedControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window at (10, 10, 210, 130) whose only child is the root given.
    void CreateWindowWith(tesk::Element* root);

    std::unique_ptr<TestFrameWindow> window_;

private:
    tesk::FrameworkHooks savedHooks_;
    bool oleInitialized_ = false;
};

// A vertical panel that records the control events reaching it.
class RecordingPanel : public tesk::VerticalPanel {
public:
    bool OnEditTextChanged(tesk::Element* source) override { return Record("EditTextChanged", source); }
    bool OnEditTextUpdated(tesk::Element* source) override { return Record("EditTextUpdated", source); }
    bool OnTreeViewSelectionChanged(tesk::Element* source) override
    {
        return Record("TreeViewSelectionChanged", source);
    }
    bool OnButtonDown(int32_t button, tesk::Point*, tesk::Element*) override
    {
        journal.push_back("ButtonDown " + std::to_string(button));
        return passOn;
    }

    bool passOn = true;
    std::vector<std::string> journal;
    std::vector<tesk::Element*> sources;

private:
    bool Record(const char* name, tesk::Element* source)
    {
        journal.push_back(name);
        sources.push_back(source);
        return passOn;
    }
};

// Shows its one child at a fixed rectangle inside its own content, shifted by
// a scroll offset, as a scrolled container does.
class ScrollingPanel : public tesk::SingleChildPanel {
public:
    ScrollingPanel(tesk::Rect childRect, tesk::Point scroll) : childRect_(childRect), scroll_(scroll) {}

    void Arrange(const tesk::Rect& rect) override;
    void MapPointFromChild(tesk::Point* point) override;

private:
    tesk::Rect childRect_;
    tesk::Point scroll_;
};

// Puts the text on the clipboard (null empties it); false when it cannot.
bool SetClipboardText(HWND owner, const wchar_t* text);
std::wstring GetWindowTextOf(HWND window);

}  // namespace tesk_test
