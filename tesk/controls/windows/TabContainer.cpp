/*
 * Shows one page at a time and makes a radio button for each, both placed in a template that
 * markup supplies. LoadTemplate has to come first; AddChild then puts the Tab in the "TabContent"
 * part and its button in "TabButtons", each found by Id when needed. A page and its button are
 * matched by equal index, so the two parts must keep the same order. Buttons, navigation and newly
 * added pages all change the selection through SelectTab.
 */
#include "tesk/controls/windows/TabContainer.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/buttons/RadioButton.h"
#include "tesk/controls/windows/Tab.h"
#include "tesk/core/elements/ElementBubbling.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/NavigationControls.h"

#include <cstdint>

namespace tesk {

namespace {

const PropertyEntry kTabContainerProperties[] = {
    MakeProperty<TextAdapter, &TabContainer::SetTabButtonImageId, &TabContainer::GetTabButtonImageId>(
        L"TabButtonImageId"),
    MakeWriteOnlyProperty<TextAdapter, &TabContainer::LoadTemplate>(L"Template"),
};
constexpr PropertyTable kTabContainerPropertyTable = MakePropertyTable(kTabContainerProperties);

// Registered once each, on first use, so every refusal of a kind answers the
// same code.
int32_t GetOnlyTabChildrenError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'TabContainer' elements can only have 'Tab' children.");
}

int32_t GetTemplateNotSetError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(
        code, L"The 'Template' property must be set on the 'TabContainer' element before adding 'Tab' elements.");
}

int32_t GetTemplateFailedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code,
        L"The template resource specified by the 'Template' property on the 'TabContainer' element failed to load.");
}

Tab* AsTab(Element* element)
{
    return element ? static_cast<Tab*>(element->QueryType(Tab::GetClassTypeId())) : nullptr;
}

TabButton* AsTabButton(Element* element)
{
    return element ? static_cast<TabButton*>(element->QueryType(TabButton::GetClassTypeId())) : nullptr;
}

struct PartSearch {
    const wchar_t* id;
    Element* found;
};

int VisitPart(Element* element, void* data)
{
    auto* search = static_cast<PartSearch*>(data);
    if (StrEquals(element->GetId(), search->id)) {
        search->found = element;
        return kVisitStop;
    }
    // The Id was compared first, so an element of these kinds can itself be the part, but its
    // contents are not entered. That keeps a "TabContent" of a container nested inside a page from
    // being taken for this container's own.
    if (AsTab(element) || element->AsTabContainer() || element->HasFlag(kFlagHideContentsFromOutsideSearchers))
        return kVisitSkipChildren;
    return kVisitContinue;
}

void SelectTabOfButton(Element* container, int32_t index)
{
    if (TabContainer* tabs = container ? container->AsTabContainer() : nullptr)
        tabs->SelectTab(index, false);
}

bool IsTabContainer(Element* element)
{
    return element->AsTabContainer() != nullptr;
}

bool SelectAdjacentTabOf(Element* container, bool backwards)
{
    TabContainer* tabs = container->AsTabContainer();
    if (!tabs || tabs->GetTabCount() == 0)
        return false;
    if (backwards)
        tabs->SelectPreviousTab();
    else
        tabs->SelectNextTab();
    // True means that the container has tabs; the selection may still be the same when no other
    // page is uncollapsed.
    return true;
}

}  // namespace

// This member of Element is defined here because GetClassTypeId needs the complete TabContainer
// type.
TabContainer* Element::AsTabContainer()
{
    return static_cast<TabContainer*>(QueryType(TabContainer::GetClassTypeId()));
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(TabContainer, OverlapPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(TabContainer, OverlapPanel, kTabContainerPropertyTable);

int32_t TabContainer::AddChild(Element* child)
{
    if (!child)
        return kErrorNone;
    Tab* tab = AsTab(child);
    if (!tab)
        return GetOnlyTabChildrenError();
    // The content part comes from the template, so no page can be added before it; templateFailed_
    // tells a failed template from one never set.
    if (!GetTabContentPart())
        return templateFailed_ ? GetTemplateFailedError() : GetTemplateNotSetError();
    return AddTab(tab);
}

int32_t TabContainer::SetTabButtonImageId(const wchar_t* id)
{
    if (StrEquals(id, tabButtonImageId_.CStr()))
        return kErrorNone;
    if (!tabButtonImageId_.Assign(id))
        return kErrorOutOfMemory;
    // Buttons that exist already get the image here; later ones take it from tabButtonImageId_ in
    // AddTab.
    if (Element* buttons = GetTabButtonsPart()) {
        for (int32_t i = 0; i < buttons->GetChildCount(); ++i) {
            if (TabButton* button = AsTabButton(buttons->GetChild(i)))
                button->SetRadioMarkImageId(tabButtonImageId_.CStr());
        }
    }
    return kErrorNone;
}

int32_t TabContainer::LoadTemplate(const wchar_t* resourceId)
{
    // Pages go into the content part and never directly under the container, so a child here means
    // that a template is already in place.
    if (GetChildCount() > 0)
        return kErrorSetOnlyOnce;
    if (StrIsEmpty(resourceId))
        return kErrorInvalidValue;
    ElementParser parser;
    // Parsed without a parent, so the root belongs to this function until the panel accepts it,
    // and a refusal has to delete it.
    Element* root = parser.Parse(resourceId, nullptr);
    if (!root) {
        templateFailed_ = true;
        return kErrorResourceNotLoaded;
    }
    root->SetFillHorizontal(true);
    root->SetFillVertical(true);
    // The panel's own adding: the template is not a page.
    if (const int32_t code = OverlapPanel::AddChild(root)) {
        templateFailed_ = true;
        delete root;
        return code;
    }
    return kErrorNone;
}

int32_t TabContainer::GetTabCount()
{
    Element* content = GetTabContentPart();
    return content ? content->GetChildCount() : 0;
}

void TabContainer::SelectTab(int32_t index, bool force)
{
    if (index == selectedIndex_ && !force)
        return;
    Element* content = GetTabContentPart();
    if (!content)
        return;
    const int32_t oldIndex = selectedIndex_;
    // With force, the index may be the one already selected; the last test keeps that page from
    // being hidden before it is shown again.
    if (oldIndex >= 0 && oldIndex < content->GetChildCount() && oldIndex != index) {
        if (Tab* old = AsTab(content->GetChild(oldIndex))) {
            old->SetVisible(false);
            BubbleWhileTrue(this, [old](Element* element) { return element->OnTabPageDeactivated(old); });
        }
    }
    // Stored before the range check, so SelectTab(-1, false) hides the old page and leaves none
    // selected. AddTab then selects the next uncollapsed page added.
    selectedIndex_ = index;
    if (index < 0 || index >= content->GetChildCount())
        return;
    if (Tab* page = AsTab(content->GetChild(index))) {
        // On a switch the event goes out while the new page is still hidden, so handlers can
        // prepare it before it shows.
        BubbleWhileTrue(this, [page](Element* element) { return element->OnTabPageActivated(page); });
        page->SetVisible(true);
    }
    if (Element* buttons = GetTabButtonsPart()) {
        RadioButton* button = index < buttons->GetChildCount() ? AsTabButton(buttons->GetChild(index)) : nullptr;
        // Selecting the button can lead back here through the selection handler. selectedIndex_
        // already equals index by then, so that inner call returns at once.
        if (button && !button->GetSelected())
            button->SetSelected(true);
    }
}

void TabContainer::SelectNextTab()
{
    SelectAdjacentTab(1);
}

void TabContainer::SelectPreviousTab()
{
    SelectAdjacentTab(-1);
}

void TabContainer::SelectAdjacentTab(int32_t step)
{
    Element* content = GetTabContentPart();
    const int32_t count = content ? content->GetChildCount() : 0;
    if (count == 0)
        return;
    // An index outside the pages counts as no selection, so the turn starts
    // again at the first page instead of searching from nowhere.
    if (selectedIndex_ < 0 || selectedIndex_ >= count) {
        SelectTab(0, false);
        return;
    }
    // Adding count keeps the remainder from going negative: with 3 pages, a step of -1 from index
    // 0 gives (0 - 1 + 3) % 3 = 2. Collapsed pages are passed over, and the loop ends on coming
    // back to selectedIndex_, so the selection stays when no other page is open.
    for (int32_t index = (selectedIndex_ + step + count) % count; index != selectedIndex_;
         index = (index + step + count) % count) {
        Element* page = content->GetChild(index);
        if (page && !page->GetCollapsed()) {
            SelectTab(index, false);
            return;
        }
    }
}

int32_t TabContainer::AddTab(Tab* tab)
{
    if (!tab)
        return kErrorNone;
    tab->SetFillHorizontal(true);
    tab->SetFillVertical(true);
    // A collapsed page is never selected on arrival; the first uncollapsed one is, as long as
    // nothing is selected.
    const bool select = selectedIndex_ < 0 && !tab->GetCollapsed();
    tab->SetVisible(select);
    Element* content = GetTabContentPart();
    if (!content)
        return templateFailed_ ? GetTemplateFailedError() : GetTemplateNotSetError();
    if (const int32_t code = content->AddChild(tab))
        return code;
    Element* buttons = GetTabButtonsPart();
    TabButton* button = buttons ? static_cast<TabButton*>(TabButton::Create()) : nullptr;
    if (!button)
        return kErrorNone;
    WideString groupId;
    button->SetCollapsed(tab->GetCollapsed());
    // Adding to the panel comes last in this chain, so after any failure the button has no parent
    // yet and can be deleted here.
    if (button->SetRadioMarkImageId(tabButtonImageId_.CStr()) != kErrorNone ||
        button->SetText(tab->GetText()) != kErrorNone || !MakeGroupId(groupId) ||
        button->SetRadioGroupId(groupId.CStr()) != kErrorNone || buttons->AddChild(button) != kErrorNone) {
        delete button;
        return kErrorNone;
    }
    // The new page was appended, so its index is the count less one. Selecting waits until the
    // button is in place, because SelectTab also marks the button at that index.
    if (select)
        SelectTab(GetTabCount() - 1, false);
    return kErrorNone;
}

Element* TabContainer::GetTabButtonsPart()
{
    return FindPart(L"TabButtons");
}

Element* TabContainer::GetTabContentPart()
{
    return FindPart(L"TabContent");
}

TabButton* TabContainer::GetTabButtonOf(Tab* tab)
{
    Element* content = GetTabContentPart();
    Element* buttons = GetTabButtonsPart();
    if (!tab || !content || !buttons)
        return nullptr;
    const int32_t index = content->IndexOfChild(tab);
    // A negative index means that the tab is not one of this container's pages.
    return index >= 0 ? AsTabButton(buttons->GetChild(index)) : nullptr;
}

Element* TabContainer::FindPart(const wchar_t* id)
{
    PartSearch search {id, nullptr};
    // The search starts at the children because VisitPart does not enter a tab container; started
    // at this one, it would never reach the template.
    for (int32_t i = 0; i < GetChildCount() && !search.found; ++i) {
        if (Element* child = GetChild(i))
            child->VisitSubtree(VisitPart, &search);
    }
    return search.found;
}

bool TabContainer::MakeGroupId(WideString& out)
{
    // The identity of the buttons' panel makes the group unique to this
    // container; written in full, as wide as a pointer.
    const uintptr_t identity = reinterpret_cast<uintptr_t>(GetTabButtonsPart());
    // Two hex digits for each byte and the terminator: 17 characters for an 8-byte pointer. The
    // digits are filled in from the end, lowest first, so 0x1A3F becomes "__Tab_1a3f"; the
    // do-while writes one digit even for 0.
    wchar_t digits[2 * sizeof(uintptr_t) + 1];
    wchar_t* end = digits + sizeof(digits) / sizeof(digits[0]) - 1;
    *end = L'\0';
    wchar_t* first = end;
    uintptr_t rest = identity;
    do {
        *--first = L"0123456789abcdef"[rest & 0xF];
        rest >>= 4;
    } while (rest != 0);
    return out.Assign(L"__Tab_") && out.Append(first);
}

void AddTabContainerNavigationHandlers(NavigationControlHandlers& handlers)
{
    // Navigation code reaches tab containers through these pointers and needs no knowledge of the
    // class.
    handlers.isTabContainer = &IsTabContainer;
    handlers.selectAdjacentTab = &SelectAdjacentTabOf;
}

void InstallTabSelectionHandler()
{
    // The handler is set on the TabButton class and not on one button, so a single call serves all
    // containers; SelectTabOfButton takes the container as an argument.
    TabButton::SetTabSelectionHandler(&SelectTabOfButton);
}

}  // namespace tesk
