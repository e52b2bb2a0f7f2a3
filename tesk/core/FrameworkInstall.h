#pragma once

// The framework's start-up table: one registration function per element type
// in a fixed order, between an empty entry before and one after, run by
// TeskApplication::Initialize. The core fills the entries of its own types;
// the controls layer fills its entries before the table is installed. An
// empty entry is skipped, so a type whose class does not exist stays unknown
// to markup.

#include "tesk/base/FrameworkHooks.h"

#include <cstdint>

namespace tesk {

enum class RegisteredElementType : int32_t {
    Window,
    Container,
    HorizontalPanel,
    VerticalPanel,
    OverlapPanel,
    GridPanel,
    ColumnGridPanel,
    Column,
    RowGridPanel,
    Row,
    ScrollPanel,
    BulletedList,
    Text,
    RichText,
    RichTextRange,
    Bold,
    Italic,
    Underline,
    Button,
    CheckBox,
    RadioButton,
    HyperLink,
    Include,
    Edit,
    PasswordEdit,
    MultiLineEdit,
    DropDown,
    DropDownItem,
    ListBox,
    ListBoxItem,
    ProgressBar,
    TreeView,
    Image,
    HorizontalLine,
    VerticalLine,
    ToolTip,
    WebBrowser,
    FlashPlayer,
    KestDialog,
    KestWizard,
    Tab,
    TabContainer,
    RtfViewer,
    HorizontalScrollBar,
    VerticalScrollBar,
    CrossFadePanel,
    SlideShowPanel,
    SpeechBubble,
    HorizontalSlider,
    VerticalSlider,
    // Not a type: stays last, so that the count follows the enumeration. A
    // value added above it needs its name in kRegisteredElementTypeNames
    // before the framework compiles.
    Count,
};

constexpr int32_t kRegisteredElementTypeCount = static_cast<int32_t>(RegisteredElementType::Count);
// The registration functions with the empty entry before and after them.
constexpr int32_t kRegistrationTableSize = kRegisteredElementTypeCount + 2;

// The element name of each registered type, in table order.
const wchar_t* GetRegisteredElementTypeName(RegisteredElementType type);

// Fills the type's entry; a later layer calls this before InstallFramework.
void SetElementTypeRegistration(RegisteredElementType type, ElementTypeRegistrationFunction registration);
// The whole table: null, the fifty entries, null.
const ElementTypeRegistrationFunction* GetElementTypeRegistrationTable();

// Hands the registration table and the keyboard pre-translation to the base
// library. Call before TeskApplication::Initialize, on the UI thread.
void InstallFramework();

}  // namespace tesk
