#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/HorizontalScrollBar.h"
#include "tesk/controls/HorizontalSlider.h"
#include "tesk/controls/ScrollPanel.h"
#include "tesk/controls/Text.h"
#include "tesk/controls/VerticalScrollBar.h"
#include "tesk/controls/VerticalSlider.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::ScrollPanel, &ScrollPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalScrollBar, &HorizontalScrollBar::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalScrollBar, &VerticalScrollBar::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalSlider, &HorizontalSlider::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalSlider, &VerticalSlider::Register);
    InstallFramework();
}

}  // namespace tesk
