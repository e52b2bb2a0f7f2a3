#include "tesk/controls/ControlsInstall.h"

#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    InstallFramework();
}

}  // namespace tesk
