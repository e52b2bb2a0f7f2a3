#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/Text.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    InstallFramework();
}

}  // namespace tesk
