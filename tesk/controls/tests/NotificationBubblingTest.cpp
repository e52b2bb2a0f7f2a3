/*
 * Triggers one notification at a time on real controls and follows how far it climbs through two
 * nested recording panels. The chain is the window's root, the top relay, the middle relay, then
 * the control. A handler that answers true lets the notification go on to the next parent, and
 * false ends it. The table pairs a way to build each control with a way to trigger it, and each
 * pair runs once with the middle relay passing on and once with it handling.
 */
#include "tesk/controls/buttons/ButtonBase.h"
#include "tesk/controls/hosted/Edit.h"
#include "tesk/controls/hosted/TreeView.h"
#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/ListBox.h"
#include "tesk/controls/lists/ListBoxItem.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/controls/windows/Tab.h"
#include "tesk/controls/windows/TabContainer.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "testsupport/TempFolder.h"
#include "win32/Utf8.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tesk {
namespace {

// A panel that records each control notification reaching it with its source
// and answers true ("not handled, go on") when passOn is set.
class Relay : public VerticalPanel {
public:
    // Each override hands Record its own name without the "On". The expected strings in the case
    // table use the same spelling, so the two have to change together.
    bool OnButtonClicked(Element* source) override { return Record("ButtonClicked", source); }
    bool OnCheckedChanged(Element* source) override { return Record("CheckedChanged", source); }
    bool OnRadioButtonSelected(Element* source) override { return Record("RadioButtonSelected", source); }
    bool OnEditTextChanged(Element* source) override { return Record("EditTextChanged", source); }
    bool OnEditTextUpdated(Element* source) override { return Record("EditTextUpdated", source); }
    bool OnTreeViewSelectionChanged(Element* source) override { return Record("TreeViewSelectionChanged", source); }
    bool OnListBoxSelectionChanged(Element* source) override { return Record("ListBoxSelectionChanged", source); }
    bool OnListBoxItemActivated(Element* source) override { return Record("ListBoxItemActivated", source); }
    bool OnSliderPositionChanged(Element* source) override { return Record("SliderPositionChanged", source); }
    bool OnDropDownSelectionChanged(Element* source) override { return Record("DropDownSelectionChanged", source); }
    bool OnTabPageActivated(Element* source) override { return Record("TabPageActivated", source); }
    bool OnTabPageDeactivated(Element* source) override { return Record("TabPageDeactivated", source); }

    // The source is a plain pointer that Describe follows to read the Id, so a journal has to be
    // described before its control is deleted.
    struct Entry {
        std::string what;
        Element* source;
    };
    std::vector<Entry> journal;
    bool passOn = true;

private:
    // The entry is written before the answer is given, so a relay that stops a notification still
    // shows that it arrived.
    bool Record(const char* what, Element* source)
    {
        journal.push_back({what, source});
        return passOn;
    }
};

// The journal as "what@Id ...".
std::string Describe(const std::vector<Relay::Entry>& journal)
{
    // Two entries from the tab pages become "TabPageDeactivated@page0 TabPageActivated@page1", in
    // order of arrival. An empty journal gives an empty string, which is what the top relay is
    // expected to show when the middle one handles the notification.
    std::string text;
    for (const Relay::Entry& entry : journal) {
        // A missing source and a source without an Id both come out as "?", which matches no
        // expected string.
        const wchar_t* id = entry.source ? entry.source->GetId() : nullptr;
        text += (text.empty() ? "" : " ") + entry.what + "@" + (id ? win32::ToUtf8(std::wstring(id)) : "?");
    }
    return text;
}

// The notifications a control sends up its parents stop at the first parent
// that handles one, and pass through a parent that does not.
class NotificationBubblingTest : public tesk_test::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        top_ = new Relay;
        // The top relay handles whatever reaches it, so nothing travels on to the window's root.
        top_->passOn = false;
        middle_ = new Relay;
        ASSERT_EQ(kErrorNone, root_->AddChild(top_));
        ASSERT_EQ(kErrorNone, top_->AddChild(middle_));
    }

public:
    // A control made by the registry under the middle relay, with the Id
    // "control".
    Element* Make(const wchar_t* typeName)
    {
        Element* element = GetElementFactory(typeName)();
        EXPECT_NE(nullptr, element);
        EXPECT_EQ(kErrorNone, element->SetId(L"control"));
        EXPECT_EQ(kErrorNone, middle_->AddChild(element));
        return element;
    }
    // A tab container over a template of its own with the pages "page0" and
    // "page1"; the first is selected.
    Element* MakeTabs()
    {
        const std::string templateText = "<VerticalPanel>"
                                         "<HorizontalPanel Id='TabButtons'/>"
                                         "<OverlapPanel Id='TabContent'/>"
                                         "</VerticalPanel>";
        TabContainer* tabs = Make(L"TabContainer")->AsTabContainer();
        // The Template property is given the name of a document, not its text, so the template
        // goes through a file in the fixture's folder.
        const std::wstring document = L"file:" + folder_.Write(L"template.xml", templateText);
        EXPECT_EQ(kErrorNone, tabs->SetProperty(L"Template", document.c_str()));
        // The pages need Ids of their own because the activation notifications name the page as
        // their source, not the container.
        for (const wchar_t* id : {L"page0", L"page1"}) {
            Element* tab = GetElementFactory(L"Tab")();
            EXPECT_EQ(kErrorNone, tab->SetId(id));
            EXPECT_EQ(kErrorNone, tab->SetProperty(L"Text", id));
            EXPECT_EQ(kErrorNone, tabs->AddChild(tab));
        }
        // page0 has to be selected up front, or selecting page1 later would have no page to
        // deactivate. Anything this selection records is wiped before the trigger runs.
        tabs->SelectTab(0, true);
        return tabs;
    }
    // Gives the item up to the new control. A list box takes it through InsertItem, other controls
    // through AddChild; the cast means that an item passed for a list box has to be a ListBoxItem.
    Element* MakeWithItem(const wchar_t* typeName, Element* item)
    {
        Element* control = Make(typeName);
        if (ListBox* list = control->AsListBox())
            EXPECT_TRUE(list->InsertItem(static_cast<ListBoxItem*>(item), -1));
        else
            EXPECT_EQ(kErrorNone, control->AddChild(item));
        return control;
    }

protected:
    Relay* top_ = nullptr;  // owned by the window's root
    Relay* middle_ = nullptr;
    testsupport::TempFolder folder_ {L"bubbling"};
};

TEST_F(NotificationBubblingTest, StopsAtTheFirstParentThatHandlesIt)
{
    struct Case {
        // The notifications one trigger sends, as "what@source Id".
        const char* expected;
        // Takes the fixture by its own type, which is why the Make helpers are public: the test
        // body is a derived class, and C++ doesn't let it call protected members through a
        // reference to the base.
        std::function<Element*(NotificationBubblingTest&)> make;
        std::function<void(Element*)> trigger;
    };
    const Case cases[] = {
        {"ButtonClicked@control", [](NotificationBubblingTest& t) { return t.Make(L"Button"); },
            [](Element* button) { button->AsButtonBase()->OnClick(); }},
        {"CheckedChanged@control", [](NotificationBubblingTest& t) { return t.Make(L"CheckBox"); },
            [](Element* box) { box->AsButtonBase()->OnClick(); }},
        {"RadioButtonSelected@control", [](NotificationBubblingTest& t) { return t.Make(L"RadioButton"); },
            [](Element* radio) { radio->AsButtonBase()->OnClick(); }},
        {"EditTextChanged@control", [](NotificationBubblingTest& t) { return t.Make(L"Edit"); },
            [](Element* edit) {
                bool handled = false;
                // Passes the edit control's notification code straight to the handler, so no
                // typing has to be simulated.
                edit->AsEdit()->OnControlCommand(EN_CHANGE, handled);
            }},
        {"EditTextUpdated@control", [](NotificationBubblingTest& t) { return t.Make(L"Edit"); },
            [](Element* edit) {
                bool handled = false;
                edit->AsEdit()->OnControlCommand(EN_UPDATE, handled);
            }},
        {"TreeViewSelectionChanged@control", [](NotificationBubblingTest& t) { return t.Make(L"TreeView"); },
            [](Element* tree) {
                // Only the code is filled in; the window handle and the control id stay zero.
                NMHDR header = {};
                header.code = TVN_SELCHANGEDW;
                bool handled = false;
                static_cast<TreeView*>(tree->QueryType(TreeView::GetClassTypeId()))->OnControlNotify(&header, handled);
            }},
        {"ListBoxSelectionChanged@control",
            [](NotificationBubblingTest& t) { return t.MakeWithItem(L"ListBox", new ListBoxItem); },
            [](Element* list) { list->AsListBox()->SetSelectedIndex(0); }},
        {"ListBoxItemActivated@control",
            [](NotificationBubblingTest& t) {
                Element* list = t.MakeWithItem(L"ListBox", new ListBoxItem);
                // Return activates the selected item, so the selection is made here and not in the
                // trigger. Its own ListBoxSelectionChanged is then cleared from the journals and
                // only the activation is compared.
                list->AsListBox()->SetSelectedIndex(0);
                return list;
            },
            [](Element* list) { list->OnKeyDown(VK_RETURN, 0, list); }},
        {"SliderPositionChanged@control",
            [](NotificationBubblingTest& t) {
                Element* slider = t.Make(L"HorizontalSlider");
                // Set before the trigger so that position 3 lies within the range whatever the
                // default maximum is.
                EXPECT_EQ(kErrorNone, slider->SetProperty(L"MaxPosition", L"10"));
                return slider;
            },
            [](Element* slider) { EXPECT_EQ(kErrorNone, slider->SetProperty(L"Position", L"3")); }},
        {"DropDownSelectionChanged@control",
            [](NotificationBubblingTest& t) { return t.MakeWithItem(L"DropDown", new DropDownItem); },
            [](Element* dropDown) { dropDown->AsDropDown()->SelectIndex(0); }},
        {"TabPageDeactivated@page0 TabPageActivated@page1", [](NotificationBubblingTest& t) { return t.MakeTabs(); },
            [](Element* tabs) { tabs->AsTabContainer()->SelectTab(1, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        for (bool passOn : {true, false}) {
            SCOPED_TRACE(passOn ? "the middle parent passes it on" : "the middle parent handles it");
            // A new control for each pass: the second trigger would otherwise find the item
            // already selected or the slider already at 3, with no change to report.
            Element* control = c.make(*this);
            ASSERT_NE(nullptr, control);
            middle_->passOn = passOn;
            // Cleared after the control is made, since building it can send notifications too.
            middle_->journal.clear();
            top_->journal.clear();
            c.trigger(control);
            EXPECT_EQ(c.expected, Describe(middle_->journal));
            // The top relay sees the same text as the middle one, or nothing at all once the
            // middle one has handled it.
            EXPECT_EQ(passOn ? c.expected : "", Describe(top_->journal));
            // Removes the control so that the next one is the only child. The journals now hold
            // stale pointers, which is harmless because both are cleared before they are described
            // again.
            middle_->DeleteAllChildren();
        }
    }
}

}  // namespace
}  // namespace tesk
