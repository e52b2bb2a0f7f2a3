#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/Bold.h"
#include "tesk/controls/HorizontalLine.h"
#include "tesk/controls/Image.h"
#include "tesk/controls/Italic.h"
#include "tesk/controls/ProgressBar.h"
#include "tesk/controls/RichText.h"
#include "tesk/controls/RichTextRange.h"
#include "tesk/controls/Text.h"
#include "tesk/controls/Underline.h"
#include "tesk/controls/VerticalLine.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::RichText, &RichText::Register);
    SetElementTypeRegistration(RegisteredElementType::RichTextRange, &RichTextRange::Register);
    SetElementTypeRegistration(RegisteredElementType::Bold, &Bold::Register);
    SetElementTypeRegistration(RegisteredElementType::Italic, &Italic::Register);
    SetElementTypeRegistration(RegisteredElementType::Underline, &Underline::Register);
    SetElementTypeRegistration(RegisteredElementType::ProgressBar, &ProgressBar::Register);
    SetElementTypeRegistration(RegisteredElementType::Image, &Image::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalLine, &HorizontalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalLine, &VerticalLine::Register);
    InstallFramework();
}

}  // namespace tesk
