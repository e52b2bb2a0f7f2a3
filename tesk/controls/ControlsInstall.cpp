/*
 * Fills the start-up table with the registration functions of the control classes, then adds what
 * navigation needs to know about buttons and tab containers, and finally installs the framework.
 * For the classes, only the address of a static Register function is handed over here; no control
 * is created by this code. The navigation part works on a local copy of the handler set, which is
 * written back once both groups have been added. InstallFramework comes last, so the table
 * entries, the navigation handlers and the tab selection handler have all been handed over when it
 * runs.
 */
#include "tesk/controls/ControlsInstall.h"

#include "tesk/controls/buttons/Button.h"
#include "tesk/controls/buttons/CheckBox.h"
#include "tesk/controls/buttons/HyperLink.h"
#include "tesk/controls/buttons/RadioButton.h"
#include "tesk/controls/hosted/Edit.h"
#include "tesk/controls/hosted/FlashPlayer.h"
#include "tesk/controls/hosted/MultiLineEdit.h"
#include "tesk/controls/hosted/PasswordEdit.h"
#include "tesk/controls/hosted/RtfViewer.h"
#include "tesk/controls/hosted/TreeView.h"
#include "tesk/controls/hosted/WebBrowser.h"
#include "tesk/controls/lists/BulletedList.h"
#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/ListBox.h"
#include "tesk/controls/lists/ListBoxItem.h"
#include "tesk/controls/panels/Column.h"
#include "tesk/controls/panels/ColumnGridPanel.h"
#include "tesk/controls/panels/CrossFadePanel.h"
#include "tesk/controls/panels/GridPanel.h"
#include "tesk/controls/panels/Include.h"
#include "tesk/controls/panels/Row.h"
#include "tesk/controls/panels/RowGridPanel.h"
#include "tesk/controls/panels/ScrollPanel.h"
#include "tesk/controls/panels/SlideShowPanel.h"
#include "tesk/controls/panels/SpeechBubble.h"
#include "tesk/controls/pictures/HorizontalLine.h"
#include "tesk/controls/pictures/Image.h"
#include "tesk/controls/pictures/VerticalLine.h"
#include "tesk/controls/ranges/HorizontalScrollBar.h"
#include "tesk/controls/ranges/HorizontalSlider.h"
#include "tesk/controls/ranges/ProgressBar.h"
#include "tesk/controls/ranges/VerticalScrollBar.h"
#include "tesk/controls/ranges/VerticalSlider.h"
#include "tesk/controls/text/Bold.h"
#include "tesk/controls/text/Italic.h"
#include "tesk/controls/text/RichText.h"
#include "tesk/controls/text/RichTextRange.h"
#include "tesk/controls/text/Text.h"
#include "tesk/controls/text/Underline.h"
#include "tesk/controls/windows/KestDialog.h"
#include "tesk/controls/windows/KestWizard.h"
#include "tesk/controls/windows/Tab.h"
#include "tesk/controls/windows/TabContainer.h"
#include "tesk/controls/windows/Window.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/windows/NavigationControls.h"

namespace tesk {

void InstallControls()
{
    // One line per control class, in the order of RegisteredElementType.
    SetElementTypeRegistration(RegisteredElementType::Window, &Window::Register);
    // The enumerator names the place in the table and the second argument the function that goes
    // there, so the two names on a line must agree. The Register functions all fit the same
    // parameter, so a mismatched pair would still compile. A new control needs its header above,
    // its enumerator and its own line here.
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
    // Item classes are element types of their own with their own Register function, so the line
    // for DropDown does not cover DropDownItem; the same holds for ListBox and ListBoxItem.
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

    // Start from the handlers already set rather than from an empty set, so that fields which
    // neither function below assigns keep their present values when the set is written back.
    NavigationControlHandlers navigation = GetNavigationControlHandlers();
    // Assigns isButton, isDefaultButton and clickButton in the local copy, which is passed by
    // reference. Whatever the copy held in these three fields before is replaced.
    AddButtonNavigationHandlers(navigation);
    // Works on the same copy, so the single write-back below covers both groups.
    AddTabContainerNavigationHandlers(navigation);
    // Must follow both Add calls: navigation is a local variable, and until this call the
    // additions exist only in it.
    SetNavigationControlHandlers(navigation);
    // Takes no part in the handler set above, so it needs no write-back.
    InstallTabSelectionHandler();

    // Keep this last. A registration or handler added after it would not be in place while the
    // framework is being installed.
    InstallFramework();
}

}  // namespace tesk
