#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/BulletedList.h"
#include "tesk/controls/Button.h"
#include "tesk/controls/CheckBox.h"
#include "tesk/controls/Column.h"
#include "tesk/controls/ColumnGridPanel.h"
#include "tesk/controls/CrossFadePanel.h"
#include "tesk/controls/GridPanel.h"
#include "tesk/controls/HorizontalLine.h"
#include "tesk/controls/HyperLink.h"
#include "tesk/controls/Image.h"
#include "tesk/controls/Include.h"
#include "tesk/controls/ProgressBar.h"
#include "tesk/controls/RadioButton.h"
#include "tesk/controls/Row.h"
#include "tesk/controls/RowGridPanel.h"
#include "tesk/controls/SlideShowPanel.h"
#include "tesk/controls/SpeechBubble.h"
#include "tesk/controls/Tab.h"
#include "tesk/controls/TabContainer.h"
#include "tesk/controls/Text.h"
#include "tesk/controls/VerticalLine.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/NavigationControls.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::GridPanel, &GridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::ColumnGridPanel, &ColumnGridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Column, &Column::Register);
    SetElementTypeRegistration(RegisteredElementType::RowGridPanel, &RowGridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Row, &Row::Register);
    SetElementTypeRegistration(RegisteredElementType::BulletedList, &BulletedList::Register);
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::Button, &Button::Register);
    SetElementTypeRegistration(RegisteredElementType::CheckBox, &CheckBox::Register);
    SetElementTypeRegistration(RegisteredElementType::RadioButton, &RadioButton::Register);
    SetElementTypeRegistration(RegisteredElementType::HyperLink, &HyperLink::Register);
    SetElementTypeRegistration(RegisteredElementType::Include, &Include::Register);
    SetElementTypeRegistration(RegisteredElementType::ProgressBar, &ProgressBar::Register);
    SetElementTypeRegistration(RegisteredElementType::Image, &Image::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalLine, &HorizontalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalLine, &VerticalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::Tab, &Tab::Register);
    SetElementTypeRegistration(RegisteredElementType::TabContainer, &TabContainer::Register);
    SetElementTypeRegistration(RegisteredElementType::CrossFadePanel, &CrossFadePanel::Register);
    SetElementTypeRegistration(RegisteredElementType::SlideShowPanel, &SlideShowPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::SpeechBubble, &SpeechBubble::Register);

    NavigationControlHandlers navigation = GetNavigationControlHandlers();
    AddButtonNavigationHandlers(navigation);
    AddTabContainerNavigationHandlers(navigation);
    SetNavigationControlHandlers(navigation);
    InstallTabSelectionHandler();

    InstallFramework();
}

}  // namespace tesk
