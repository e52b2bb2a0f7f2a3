#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/Button.h"
#include "tesk/controls/CheckBox.h"
#include "tesk/controls/HyperLink.h"
#include "tesk/controls/RadioButton.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/NavigationControls.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Button, &Button::Register);
    SetElementTypeRegistration(RegisteredElementType::CheckBox, &CheckBox::Register);
    SetElementTypeRegistration(RegisteredElementType::RadioButton, &RadioButton::Register);
    SetElementTypeRegistration(RegisteredElementType::HyperLink, &HyperLink::Register);

    NavigationControlHandlers navigation = GetNavigationControlHandlers();
    AddButtonNavigationHandlers(navigation);
    SetNavigationControlHandlers(navigation);

    InstallFramework();
}

}  // namespace tesk
