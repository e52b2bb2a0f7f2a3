#pragma once

// Shows one of several Tab pages at a time, with one tab button per page to
// choose between them. Its look comes from a template document, set once
// through Template, that becomes its only child and holds two named parts:
// "TabButtons" receives the buttons and "TabContent" the pages. The page at
// index i of "TabContent" belongs to the button at index i of "TabButtons".

#include "tesk/base/WideString.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/OverlapPanel.h"

namespace tesk {

struct NavigationControlHandlers;
class Tab;
class TabButton;

class TabContainer : public OverlapPanel {
public:
    TabContainer() = default;

    // The element type "TabContainer" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(TabContainer);
    TESK_DECLARE_ELEMENT_PROPERTIES(TabContainer);

    // Only Tab pages, and only once the template has given them a place.
    int32_t AddChild(Element* child) override;

    const wchar_t* GetTabButtonImageId() const { return tabButtonImageId_.CStr(); }
    int32_t SetTabButtonImageId(const wchar_t* id);
    // The Template setter: once only, before any page.
    int32_t LoadTemplate(const wchar_t* resourceId);
    bool GetTemplateFailed() const { return templateFailed_; }

    int32_t GetTabCount();
    // -1 when none; may lie outside the pages after SelectTab was given such
    // an index.
    int32_t GetSelectedIndex() const { return selectedIndex_; }
    // Hides the old page, then tells the tree it was deactivated; tells the
    // tree the new page is activated, then shows it and selects its button.
    void SelectTab(int32_t index, bool force);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page that is not
    // collapsed, wrapping around.
    void SelectNextTab();
    void SelectPreviousTab();
    int32_t AddTab(Tab* tab);

    // The named parts of the template, or null.
    Element* GetTabButtonsPart();
    Element* GetTabContentPart();
    TabButton* GetTabButtonOf(Tab* tab);

private:
    // A part of this container's own template: the pages and any container
    // nested in them are not searched, so their parts never stand in for ours.
    Element* FindPart(const wchar_t* id);
    bool MakeGroupId(WideString& out);
    void SelectAdjacentTab(int32_t step);

    WideString tabButtonImageId_;
    int32_t selectedIndex_ = -1;
    bool templateFailed_ = false;
};

// Lets keyboard navigation (Ctrl+Tab) find and turn tab containers, keeping
// the handlers already there.
void AddTabContainerNavigationHandlers(NavigationControlHandlers& handlers);
// Lets a tab button's selection choose its page.
void InstallTabSelectionHandler();

}  // namespace tesk
