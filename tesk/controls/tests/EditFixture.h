#pragma once

// The fixture of the edit tests.

#include "tesk/controls/hosted/Edit.h"
#include "tesk/controls/tests/HostedControlFixture.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk_test {

inline int g_beeps = 0;

inline void CountBeep()
{
    ++g_beeps;
}

// Beeps counted; an edit of any kind in a window of its own.
class EditTest : public HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        g_beeps = 0;
        tesk::Edit::SetBeepFunction(&CountBeep);
    }
    void TearDown() override
    {
        tesk::Edit::SetBeepFunction(nullptr);
        HostedControlTest::TearDown();
    }

    // A window with a recording panel that holds the edit, 150 pixels wide.
    template <class T>
    T* CreateEditWindow(T* edit = nullptr)
    {
        if (!edit)
            edit = new T;
        panel_ = new RecordingPanel;
        EXPECT_EQ(tesk::kErrorNone, panel_->AddChild(edit));
        edit->SetMinWidth(tesk::Dimension(150));
        CreateWindowWith(panel_);
        return edit;
    }

    RecordingPanel* panel_ = nullptr;
};

}  // namespace tesk_test
