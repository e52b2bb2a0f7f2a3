#include "tesk/core/FrameworkInstall.h"

#include "tesk/core/accessibility/ElementAccessibility.h"
#include "tesk/core/elements/Container.h"
#include "tesk/core/elements/HorizontalPanel.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/expressions/ExpressionFunctions.h"
#include "tesk/core/graphics/ColorCaches.h"
#include "tesk/core/windows/SystemSettingsWatcher.h"
#include "tesk/core/windows/WindowBase.h"

#include <iterator>

namespace tesk {

namespace {

// Sized by its entries, not by the count: a missing or extra name stops the
// build below instead of leaving an empty entry.
const wchar_t* const kRegisteredElementTypeNames[] = {
    L"Window",
    L"Container",
    L"HorizontalPanel",
    L"VerticalPanel",
    L"OverlapPanel",
    L"GridPanel",
    L"ColumnGridPanel",
    L"Column",
    L"RowGridPanel",
    L"Row",
    L"ScrollPanel",
    L"BulletedList",
    L"Text",
    L"RichText",
    L"RichTextRange",
    L"Bold",
    L"Italic",
    L"Underline",
    L"Button",
    L"CheckBox",
    L"RadioButton",
    L"HyperLink",
    L"Include",
    L"Edit",
    L"PasswordEdit",
    L"MultiLineEdit",
    L"DropDown",
    L"DropDownItem",
    L"ListBox",
    L"ListBoxItem",
    L"ProgressBar",
    L"TreeView",
    L"Image",
    L"HorizontalLine",
    L"VerticalLine",
    L"ToolTip",
    L"WebBrowser",
    L"FlashPlayer",
    L"KestDialog",
    L"KestWizard",
    L"Tab",
    L"TabContainer",
    L"RtfViewer",
    L"HorizontalScrollBar",
    L"VerticalScrollBar",
    L"CrossFadePanel",
    L"SlideShowPanel",
    L"SpeechBubble",
    L"HorizontalSlider",
    L"VerticalSlider",
};
static_assert(std::size(kRegisteredElementTypeNames) == kRegisteredElementTypeCount,
    "kRegisteredElementTypeNames needs one name per value of RegisteredElementType, in its order");

// Constant-initialised: the core's own entries go in here as their classes
// arrive, at 1 + their RegisteredElementType.
ElementTypeRegistrationFunction g_registrationTable[kRegistrationTableSize] = {
    nullptr,
    nullptr,  // Window
    &Container::Register,
    &HorizontalPanel::Register,
    &VerticalPanel::Register,
    &OverlapPanel::Register,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &ToolTip::Register,
};
static_assert(static_cast<int32_t>(RegisteredElementType::ToolTip) == 35, "the tooltip's row above");

}  // namespace

const wchar_t* GetRegisteredElementTypeName(RegisteredElementType type)
{
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kRegisteredElementTypeCount ? kRegisteredElementTypeNames[index] : nullptr;
}

void SetElementTypeRegistration(RegisteredElementType type, ElementTypeRegistrationFunction registration)
{
    const auto index = static_cast<int32_t>(type);
    if (index >= 0 && index < kRegisteredElementTypeCount)
        g_registrationTable[index + 1] = registration;
}

const ElementTypeRegistrationFunction* GetElementTypeRegistrationTable()
{
    return g_registrationTable;
}

void InstallFramework()
{
    FrameworkHooks hooks;
    hooks.elementTypeRegistrations = g_registrationTable;
    hooks.elementTypeRegistrationCount = kRegistrationTableSize;
    hooks.preTranslateMessage = &PreTranslateWindowMessageCore;
    InstallFrameworkHooks(hooks);
    InstallExpressionFunctions();
    // Windows answer WM_GETOBJECT with their elements' proxies from the start.
    InstallElementAccessibility();
    // Theme colours are read for the settings watcher's window, which the
    // first lookup creates; from then on settings changes reach the caches.
    SetThemeColorWindowSource(&GetSettingsWatcherWindow);
}

}  // namespace tesk
