#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/BulletedList.h"
#include "tesk/controls/CrossFadePanel.h"
#include "tesk/controls/SlideShowPanel.h"
#include "tesk/controls/SpeechBubble.h"
#include "tesk/controls/Text.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::BulletedList, &BulletedList::Register);
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::CrossFadePanel, &CrossFadePanel::Register);
    SetElementTypeRegistration(RegisteredElementType::SlideShowPanel, &SlideShowPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::SpeechBubble, &SpeechBubble::Register);
    InstallFramework();
}

}  // namespace tesk
