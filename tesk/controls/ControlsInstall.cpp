#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/HorizontalScrollBar.h"
#include "tesk/controls/Text.h"
#include "tesk/controls/VerticalScrollBar.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalScrollBar, &HorizontalScrollBar::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalScrollBar, &VerticalScrollBar::Register);
    InstallFramework();
}

}  // namespace tesk
