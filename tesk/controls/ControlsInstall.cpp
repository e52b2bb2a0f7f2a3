#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/Column.h"
#include "tesk/controls/ColumnGridPanel.h"
#include "tesk/controls/GridPanel.h"
#include "tesk/controls/Row.h"
#include "tesk/controls/RowGridPanel.h"
#include "tesk/controls/Text.h"
#include "tesk/core/FrameworkInstall.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::GridPanel, &GridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::ColumnGridPanel, &ColumnGridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Column, &Column::Register);
    SetElementTypeRegistration(RegisteredElementType::RowGridPanel, &RowGridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Row, &Row::Register);
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    InstallFramework();
}

}  // namespace tesk
