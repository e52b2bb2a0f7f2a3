#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

namespace tesk {
namespace {

// A setter asks for what its value changes: a size or position, a new layout
// pass; a look alone, a repaint of the element. A value the element already
// has asks for neither, so markup and bindings that set it again cost nothing.
class PropertyChangeTest : public tesk_test::ControlsTest {
protected:
    // Lays the window out, paints it and empties its update region.
    void Settle()
    {
        tesk_test::PumpMessages();
        ValidateRect(Hwnd(), nullptr);
    }
    bool RepaintPending() const { return GetUpdateRect(Hwnd(), nullptr, FALSE) != FALSE; }
};

TEST_F(PropertyChangeTest, ANewValueLaysOutOrRepaintsAndTheSameValueAsksForNothing)
{
    Element* panel = Add(L"VerticalPanel", L"panel");
    ASSERT_EQ(kErrorNone, panel->SetProperty(L"MinWidth", L"50"));
    ASSERT_EQ(kErrorNone, panel->SetProperty(L"MinHeight", L"30"));
    Element* button = Add(L"Button", L"button");
    ASSERT_EQ(kErrorNone, button->SetProperty(L"Text", L"Print"));
    Element* box = Add(L"CheckBox", L"box");
    ASSERT_EQ(kErrorNone, box->SetProperty(L"Text", L"Duplex"));
    ShowWindow();
    ASSERT_FALSE(panel->GetBounds().IsEmpty()) << "a panel with an area to repaint";

    struct Case {
        Element* element;
        const wchar_t* name;
        const wchar_t* value;
        bool laysOut;  // else repaints only
    };
    const Case cases[] = {
        {panel, L"BackgroundColor", L"#102030", false},
        {panel, L"BackgroundGradient", L"Vertical", false},
        {panel, L"BackgroundGradientColor", L"#405060", false},
        {panel, L"BorderColor", L"#708090", false},
        {panel, L"RoundedCorners", L"true", false},
        {panel, L"HorizontalAlignment", L"Center", true},
        {panel, L"InnerPaddingLeft", L"3", true},
        {button, L"HasShield", L"true", true},
        {box, L"Checked", L"true", false},
        {box, L"LooksLikeButton", L"true", true},
        {box, L"CheckMarkTextPadding", L"9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::ToUtf8(c.element->GetTypeName()) + "." + win32::ToUtf8(c.name));
        Settle();
        ASSERT_FALSE(window_->IsLayoutPending());
        ASSERT_FALSE(RepaintPending());
        ASSERT_EQ(kErrorNone, c.element->SetProperty(c.name, c.value));
        EXPECT_EQ(c.laysOut, window_->IsLayoutPending());
        if (!c.laysOut) {
            EXPECT_TRUE(RepaintPending());
        }

        Settle();
        ASSERT_EQ(kErrorNone, c.element->SetProperty(c.name, c.value));
        EXPECT_FALSE(window_->IsLayoutPending()) << "the same value again";
        EXPECT_FALSE(RepaintPending()) << "the same value again";
    }
}

}  // namespace
}  // namespace tesk
