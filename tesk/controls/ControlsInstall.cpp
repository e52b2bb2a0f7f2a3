#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/Edit.h"
#include "tesk/controls/HorizontalLine.h"
#include "tesk/controls/Image.h"
#include "tesk/controls/Include.h"
#include "tesk/controls/MultiLineEdit.h"
#include "tesk/controls/PasswordEdit.h"
#include "tesk/controls/ProgressBar.h"
#include "tesk/controls/Text.h"
#include "tesk/controls/TreeView.h"
#include "tesk/controls/VerticalLine.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::Include, &Include::Register);
    SetElementTypeRegistration(RegisteredElementType::ProgressBar, &ProgressBar::Register);
    SetElementTypeRegistration(RegisteredElementType::Image, &Image::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalLine, &HorizontalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalLine, &VerticalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::Edit, &Edit::Register);
    SetElementTypeRegistration(RegisteredElementType::PasswordEdit, &PasswordEdit::Register);
    SetElementTypeRegistration(RegisteredElementType::MultiLineEdit, &MultiLineEdit::Register);
    SetElementTypeRegistration(RegisteredElementType::TreeView, &TreeView::Register);
    InstallFramework();
}

}  // namespace tesk
