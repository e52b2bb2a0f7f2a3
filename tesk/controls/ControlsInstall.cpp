#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/Bold.h"
#include "tesk/controls/BulletedList.h"
#include "tesk/controls/Button.h"
#include "tesk/controls/CheckBox.h"
#include "tesk/controls/Column.h"
#include "tesk/controls/ColumnGridPanel.h"
#include "tesk/controls/CrossFadePanel.h"
#include "tesk/controls/DropDown.h"
#include "tesk/controls/DropDownItem.h"
#include "tesk/controls/Edit.h"
#include "tesk/controls/FlashPlayer.h"
#include "tesk/controls/GridPanel.h"
#include "tesk/controls/HorizontalLine.h"
#include "tesk/controls/HorizontalScrollBar.h"
#include "tesk/controls/HorizontalSlider.h"
#include "tesk/controls/HyperLink.h"
#include "tesk/controls/Image.h"
#include "tesk/controls/Include.h"
#include "tesk/controls/Italic.h"
#include "tesk/controls/KestDialog.h"
#include "tesk/controls/KestWizard.h"
#include "tesk/controls/ListBox.h"
#include "tesk/controls/ListBoxItem.h"
#include "tesk/controls/MultiLineEdit.h"
#include "tesk/controls/PasswordEdit.h"
#include "tesk/controls/ProgressBar.h"
#include "tesk/controls/RadioButton.h"
#include "tesk/controls/RichText.h"
#include "tesk/controls/RichTextRange.h"
#include "tesk/controls/Row.h"
#include "tesk/controls/RowGridPanel.h"
#include "tesk/controls/RtfViewer.h"
#include "tesk/controls/ScrollPanel.h"
#include "tesk/controls/SlideShowPanel.h"
#include "tesk/controls/SpeechBubble.h"
#include "tesk/controls/Tab.h"
#include "tesk/controls/TabContainer.h"
#include "tesk/controls/Text.h"
#include "tesk/controls/TreeView.h"
#include "tesk/controls/Underline.h"
#include "tesk/controls/VerticalLine.h"
#include "tesk/controls/VerticalScrollBar.h"
#include "tesk/controls/VerticalSlider.h"
#include "tesk/controls/WebBrowser.h"
#include "tesk/controls/Window.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/NavigationControls.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Window, &Window::Register);
    SetElementTypeRegistration(RegisteredElementType::GridPanel, &GridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::ColumnGridPanel, &ColumnGridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Column, &Column::Register);
    SetElementTypeRegistration(RegisteredElementType::RowGridPanel, &RowGridPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::Row, &Row::Register);
    SetElementTypeRegistration(RegisteredElementType::ScrollPanel, &ScrollPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::BulletedList, &BulletedList::Register);
    SetElementTypeRegistration(RegisteredElementType::Text, &Text::Register);
    SetElementTypeRegistration(RegisteredElementType::RichText, &RichText::Register);
    SetElementTypeRegistration(RegisteredElementType::RichTextRange, &RichTextRange::Register);
    SetElementTypeRegistration(RegisteredElementType::Bold, &Bold::Register);
    SetElementTypeRegistration(RegisteredElementType::Italic, &Italic::Register);
    SetElementTypeRegistration(RegisteredElementType::Underline, &Underline::Register);
    SetElementTypeRegistration(RegisteredElementType::Button, &Button::Register);
    SetElementTypeRegistration(RegisteredElementType::CheckBox, &CheckBox::Register);
    SetElementTypeRegistration(RegisteredElementType::RadioButton, &RadioButton::Register);
    SetElementTypeRegistration(RegisteredElementType::HyperLink, &HyperLink::Register);
    SetElementTypeRegistration(RegisteredElementType::Include, &Include::Register);
    SetElementTypeRegistration(RegisteredElementType::Edit, &Edit::Register);
    SetElementTypeRegistration(RegisteredElementType::PasswordEdit, &PasswordEdit::Register);
    SetElementTypeRegistration(RegisteredElementType::MultiLineEdit, &MultiLineEdit::Register);
    SetElementTypeRegistration(RegisteredElementType::DropDown, &DropDown::Register);
    SetElementTypeRegistration(RegisteredElementType::DropDownItem, &DropDownItem::Register);
    SetElementTypeRegistration(RegisteredElementType::ListBox, &ListBox::Register);
    SetElementTypeRegistration(RegisteredElementType::ListBoxItem, &ListBoxItem::Register);
    SetElementTypeRegistration(RegisteredElementType::ProgressBar, &ProgressBar::Register);
    SetElementTypeRegistration(RegisteredElementType::TreeView, &TreeView::Register);
    SetElementTypeRegistration(RegisteredElementType::Image, &Image::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalLine, &HorizontalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalLine, &VerticalLine::Register);
    SetElementTypeRegistration(RegisteredElementType::WebBrowser, &WebBrowser::Register);
    SetElementTypeRegistration(RegisteredElementType::FlashPlayer, &FlashPlayer::Register);
    SetElementTypeRegistration(RegisteredElementType::KestDialog, &KestDialog::Register);
    SetElementTypeRegistration(RegisteredElementType::KestWizard, &KestWizard::Register);
    SetElementTypeRegistration(RegisteredElementType::Tab, &Tab::Register);
    SetElementTypeRegistration(RegisteredElementType::TabContainer, &TabContainer::Register);
    SetElementTypeRegistration(RegisteredElementType::RtfViewer, &RtfViewer::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalScrollBar, &HorizontalScrollBar::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalScrollBar, &VerticalScrollBar::Register);
    SetElementTypeRegistration(RegisteredElementType::CrossFadePanel, &CrossFadePanel::Register);
    SetElementTypeRegistration(RegisteredElementType::SlideShowPanel, &SlideShowPanel::Register);
    SetElementTypeRegistration(RegisteredElementType::SpeechBubble, &SpeechBubble::Register);
    SetElementTypeRegistration(RegisteredElementType::HorizontalSlider, &HorizontalSlider::Register);
    SetElementTypeRegistration(RegisteredElementType::VerticalSlider, &VerticalSlider::Register);

    NavigationControlHandlers navigation = GetNavigationControlHandlers();
    AddButtonNavigationHandlers(navigation);
    AddTabContainerNavigationHandlers(navigation);
    SetNavigationControlHandlers(navigation);
    InstallTabSelectionHandler();

    InstallFramework();
}

}  // namespace tesk
