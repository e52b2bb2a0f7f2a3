/*
 * Tests TabContainer together with its Tab pages and the radio-style buttons it makes for them.
 * The fixture puts a journal panel between the root and the container, so page notifications that
 * bubble up are recorded in order. Tests add pages in code or through markup, turn them by click,
 * key or call, and then compare three things: the journal, the selected index, and a short string
 * of shown pages and selected buttons. Since adding the first page already logs an activation,
 * tests clear the journal before the step they want to observe.
 */
#include "tesk/controls/windows/TabContainer.h"
#include "tesk/controls/buttons/RadioButton.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/controls/windows/Tab.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "testsupport/TempFolder.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace tesk {
namespace {

// The buttons above the pages, as most templates have them.
const char kTemplate[] = "<VerticalPanel>"
                         "<HorizontalPanel Id='TabButtons'/>"
                         "<OverlapPanel Id='TabContent' FillHorizontal='true' FillVertical='true'/>"
                         "</VerticalPanel>";
// The pages before the buttons: a search of the parts in document order
// passes through the pages first.
const char kPagesFirstTemplate[] = "<VerticalPanel>"
                                   "<OverlapPanel Id='TabContent'/>"
                                   "<HorizontalPanel Id='TabButtons'/>"
                                   "</VerticalPanel>";
// Without a TabButtons part pages get no buttons, and adding a page selects nothing.
const char kNoButtonsTemplate[] = "<VerticalPanel><OverlapPanel Id='TabContent'/></VerticalPanel>";

// Records the page notifications that bubble up to it, with whether the page
// was visible at that moment.
class PageJournal : public VerticalPanel {
public:
    bool OnTabPageDeactivated(Element* source) override { return Record("Deactivated", source); }
    bool OnTabPageActivated(Element* source) override { return Record("Activated", source); }

    std::vector<std::string> journal;

private:
    // Id and visibility are read while the notification runs, which makes the order of hiding,
    // showing and notifying visible to the tests. A page that has no Id yet leaves a gap, as in
    // "Activated  shown" with two spaces.
    bool Record(const char* what, Element* source)
    {
        journal.push_back(
            std::string(what) + " " + win32::ToUtf8(source->GetId()) + (source->GetVisible() ? " shown" : " hidden"));
        return true;
    }
};

// Changes the calling thread's key table, so code that asks for the key state during a simulated
// key press sees Ctrl or Shift held. The bit 0x80 marks a key as down. The other keys keep their
// state because the table is read first, and the setting lasts until the next call.
void SetModifiers(bool ctrl, bool shift)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

std::wstring PropertyOf(Element* element, const wchar_t* name)
{
    WideString out;
    return element->GetProperty(name, out) ? std::wstring(out.CStr() ? out.CStr() : L"") : L"<none>";
}

class TabContainerTest : public tesk_test::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Added under the root, which owns it from then on; containers go below it by default so
        // that their notifications pass through it.
        journal_ = new PageJournal;
        ASSERT_EQ(kErrorNone, journal_->SetId(L"journal"));
        ASSERT_EQ(kErrorNone, root_->AddChild(journal_));
    }
    void TearDown() override
    {
        // The key table outlives the fixture, so a held Ctrl or Shift would leak into later tests
        // of the same thread.
        SetModifiers(false, false);
        ControlsTest::TearDown();
    }

    // A document of the test's own; its resource id.
    std::wstring Document(const wchar_t* name, const std::string& text) { return L"file:" + folder_.Write(name, text); }
    // The container is added to its parent first and gets its template afterwards. A null
    // templateText leaves the property unset, for tests of that state; a null parent means the
    // journal.
    TabContainer* AddContainer(const char* templateText, Element* parent = nullptr)
    {
        Element* element = Add(L"TabContainer", L"tabs", parent ? parent : journal_);
        TabContainer* container = element ? element->AsTabContainer() : nullptr;
        EXPECT_NE(nullptr, container);
        if (container && templateText) {
            EXPECT_EQ(kErrorNone, container->SetProperty(L"Template", Document(L"template.xml", templateText).c_str()));
        }
        return container;
    }
    // Returns a page without a parent, which the caller must add or delete. Id, caption and
    // collapsed state are set before it is added, so the activation of a first page already
    // carries its Id, unlike with markup.
    static Tab* NewTab(const wchar_t* id, const wchar_t* caption, bool collapsed = false)
    {
        auto* tab = static_cast<Tab*>(GetElementFactory(L"Tab")());
        EXPECT_EQ(kErrorNone, tab->SetId(id));
        EXPECT_EQ(kErrorNone, tab->SetProperty(L"Text", caption));
        EXPECT_EQ(kErrorNone, tab->SetCollapsed(collapsed));
        return tab;
    }
    Tab* AddTab(TabContainer* container, const wchar_t* id, const wchar_t* caption, bool collapsed = false)
    {
        Tab* tab = NewTab(id, caption, collapsed);
        EXPECT_EQ(kErrorNone, container->AddChild(tab));
        return tab;
    }
    // Relies on the buttons standing in the same order as the pages, so one index serves both. The
    // result is null without a buttons part, without a child at the index, or when that child is
    // not a TabButton.
    static TabButton* ButtonAt(TabContainer* container, int32_t index)
    {
        Element* buttons = container->GetTabButtonsPart();
        Element* button = buttons ? buttons->GetChild(index) : nullptr;
        return button ? static_cast<TabButton*>(button->QueryType(TabButton::GetClassTypeId())) : nullptr;
    }
    // Needs a template with a TabContent part, as that pointer is used unchecked.
    static Tab* PageAt(TabContainer* container, int32_t index)
    {
        Element* page = container->GetTabContentPart()->GetChild(index);
        return page ? static_cast<Tab*>(page->QueryType(Tab::GetClassTypeId())) : nullptr;
    }
    // The shown pages, then the selected buttons, as "p0 p2|b0".
    static std::string State(TabContainer* container)
    {
        std::string pages;
        std::string buttons;
        for (int32_t i = 0; i < container->GetTabCount(); ++i) {
            if (PageAt(container, i)->GetVisible())
                pages += (pages.empty() ? "p" : " p") + std::to_string(i);
            TabButton* button = ButtonAt(container, i);
            if (button && button->GetSelected())
                buttons += (buttons.empty() ? "b" : " b") + std::to_string(i);
        }
        return pages + "|" + buttons;
    }

    testsupport::TempFolder folder_ {L"tabs"};
    PageJournal* journal_ = nullptr;  // owned by the root
};

TEST_F(TabContainerTest, PropertiesRoundTrip)
{
    TabContainer* container = AddContainer(nullptr);
    ASSERT_NE(nullptr, container);
    EXPECT_EQ(container, static_cast<Element*>(container)->AsTabContainer());
    EXPECT_STREQ(L"TabContainer", container->GetTypeName());
    EXPECT_EQ(nullptr, journal_->AsTabContainer());

    PointerArray names;
    // The container's own two properties are expected ahead of those it inherits, so only the
    // first two entries are compared and the total is left open.
    container->EnumPropertyNames(names);
    ASSERT_GE(names.GetCount(), 2);
    EXPECT_STREQ(L"TabButtonImageId", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"Template", static_cast<const wchar_t*>(names.At(1)));

    EXPECT_EQ(L"", PropertyOf(container, L"TabButtonImageId"));
    EXPECT_EQ(kErrorNone, container->SetProperty(L"TabButtonImageId", L"strip"));
    EXPECT_EQ(L"strip", PropertyOf(container, L"TabButtonImageId"));
    EXPECT_EQ(L"<none>", PropertyOf(container, L"Template")) << "write-only";
    EXPECT_EQ(kErrorNoSuchProperty, container->SetProperty(L"template", L"x")) << "names are case-sensitive";
    EXPECT_EQ(kErrorNoSuchProperty, container->SetProperty(L"SelectedIndex", L"1"));
    EXPECT_EQ(kErrorInvalidValue, container->SetProperty(L"Collapsed", L"maybe")) << "the chain reaches Element";
    // An empty id counts as an invalid value, not as a resource that failed to load, and so it is
    // told apart from a missing file.
    EXPECT_EQ(kErrorInvalidValue, container->SetProperty(L"Template", L""));

    // This page is never added to a container, so the test owns it and deletes it at the end.
    Tab* tab = NewTab(L"t", L"");
    EXPECT_STREQ(L"Tab", tab->GetTypeName());
    EXPECT_EQ(L"", PropertyOf(tab, L"Text"));
    EXPECT_EQ(kErrorNone, tab->SetProperty(L"Text", L"General"));
    EXPECT_EQ(L"General", PropertyOf(tab, L"Text"));
    EXPECT_EQ(kErrorNone, tab->SetProperty(L"PaddingBetweenChildren", L"3")) << "a vertical panel";
    EXPECT_EQ(L"3", PropertyOf(tab, L"PaddingBetweenChildren"));
    EXPECT_EQ(kErrorNoSuchProperty, tab->SetProperty(L"Caption", L"x"));
    EXPECT_EQ(kErrorInvalidValue, tab->SetProperty(L"PaddingBetweenChildren", L"wide"));
    // Text content replaces the caption set through the property, which is how <Tab>Advanced</Tab>
    // gets its caption in markup.
    EXPECT_EQ(kErrorNone, tab->AddText(L"From text"));
    EXPECT_EQ(L"From text", PropertyOf(tab, L"Text"));
    delete tab;
}

TEST_F(TabContainerTest, TemplateAndChildRefusals)
{
    TabContainer* container = AddContainer(nullptr);
    // The same page is offered twice. Each refusal leaves it without a parent and in the test's
    // hands, so it can be tried again and is deleted here.
    Tab* early = NewTab(L"early", L"Early");
    const int32_t notSet = container->AddChild(early);
    EXPECT_STREQ(L"The 'Template' property must be set on the 'TabContainer' element before adding 'Tab' elements.",
        GetErrorMessage(notSet));
    EXPECT_EQ(nullptr, early->GetParent());

    // File only yields a path and nothing is written there, so the load fails. From then on adding
    // a page reports the failed template, not the unset one.
    EXPECT_EQ(kErrorResourceNotLoaded,
        container->SetProperty(L"Template", (L"file:" + folder_.File(L"missing.xml")).c_str()));
    EXPECT_TRUE(container->GetTemplateFailed());
    EXPECT_STREQ(
        L"The template resource specified by the 'Template' property on the 'TabContainer' element failed to load.",
        GetErrorMessage(container->AddChild(early)));
    // A failed attempt does not use up the one permitted setting: this second try is loaded and
    // fails on its own account, where kErrorSetOnlyOnce would mean it was refused outright.
    EXPECT_EQ(kErrorResourceNotLoaded,
        container->SetProperty(L"Template", Document(L"broken.xml", "<VerticalPanel>").c_str()))
        << "a document that does not parse";
    delete early;

    TabContainer* good = AddContainer(kTemplate, journal_);
    ASSERT_NE(nullptr, good);
    // After a successful load a second template is refused and the first stays, so the container
    // still has exactly one child, the template's root.
    EXPECT_EQ(kErrorSetOnlyOnce, good->SetProperty(L"Template", Document(L"again.xml", kTemplate).c_str()));
    EXPECT_EQ(1, good->GetChildCount());
    Element* text = GetElementFactory(L"Text")();
    EXPECT_STREQ(L"'TabContainer' elements can only have 'Tab' children.", GetErrorMessage(good->AddChild(text)));
    delete text;
    // Adding null is accepted and has no effect; the page count stays 0.
    EXPECT_EQ(kErrorNone, good->AddChild(nullptr));
    EXPECT_EQ(0, good->GetTabCount());
    // The root panel in kTemplate sets neither fill attribute, so it is the container that makes
    // it fill both ways.
    EXPECT_TRUE(good->GetChild(0)->GetFillHorizontal() && good->GetChild(0)->GetFillVertical());
}

TEST_F(TabContainerTest, ATemplateThatIncludesItselfSaysSoInTheDocumentsError)
{
    // The path is needed before the file exists, because the document has to name itself in its
    // Template attribute.
    const std::wstring self = L"file:" + folder_.File(L"self.xml");
    Document(L"self.xml", "<VerticalPanel><TabContainer Template='" + win32::ToUtf8(self) + "'/></VerticalPanel>");
    ElementParser parser;
    // Parsing must end with an error and not recurse. The reported position 15 matches the 15
    // characters of <VerticalPanel> that stand before the inner element, and the inner error is
    // quoted inside the outer one.
    EXPECT_EQ(nullptr, parser.Parse(self.c_str(), nullptr));
    EXPECT_EQ(L"Line 1, character 15: The resource could not be loaded. Error in included file '" + self +
            L"' (The document '" + self + L"' includes itself.).",
        std::wstring(parser.GetErrorText()));
}

TEST_F(TabContainerTest, PagesAndButtonsFromMarkup)
{
    const std::wstring templateId = Document(L"template.xml", kTemplate);
    // The captions come from both sources: p0 has a Text attribute, while p1 and p2 take theirs
    // from the text between the tags.
    std::string page = "<VerticalPanel><TabContainer Id='tabs' TabButtonImageId='strip' Template='" +
        win32::ToUtf8(templateId.c_str()) +
        "'>"
        "<Tab Id='p0' Text='General'><Text Id='inside0'>one</Text></Tab>"
        "<Tab Id='p1' Collapsed='true'>Hidden</Tab>"
        "<Tab Id='p2'>Advanced</Tab>"
        "</TabContainer></VerticalPanel>";
    ASSERT_TRUE(journal_->LoadMarkup(Document(L"page.xml", page).c_str()));
    TabContainer* container = journal_->FindById(L"tabs")->AsTabContainer();
    ASSERT_NE(nullptr, container);
    ASSERT_EQ(3, container->GetTabCount());
    ASSERT_EQ(3, container->GetTabButtonsPart()->GetChildCount());
    EXPECT_EQ(0, container->GetSelectedIndex());
    EXPECT_EQ("p0|b0", State(container)) << "the first page shown and selected, the later ones hidden";
    // The parser sets a page's attributes after adding it, so its Id comes
    // later; the first page is shown as it is added.
    EXPECT_EQ(std::vector<std::string>({"Activated  shown"}), journal_->journal);

    wchar_t groupId[64];
    // The expected group id contains the address of the buttons part in hexadecimal, so two
    // containers alive at once cannot share a group. The buffer is ample: 6 characters, at most 16
    // digits for a 64-bit value and the terminator make 23.
    std::swprintf(groupId, 64, L"__Tab_%llx",
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(container->GetTabButtonsPart())));
    const wchar_t* captions[] = {L"General", L"Hidden", L"Advanced"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TabButton* button = ButtonAt(container, i);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(button, PageAt(container, i)->GetTabButton());
        EXPECT_STREQ(captions[i], button->GetText());
        EXPECT_STREQ(groupId, button->GetRadioGroupId());
        EXPECT_STREQ(L"strip", button->GetRadioMarkImageId());
        // The collapsed page p1 keeps a button at its own index, collapsed along with it, so the
        // indexes of pages and buttons stay in step.
        EXPECT_EQ(i == 1, button->GetCollapsed());
        EXPECT_TRUE(PageAt(container, i)->GetFillHorizontal() && PageAt(container, i)->GetFillVertical());
    }

    // Later changes reach the buttons.
    ASSERT_EQ(kErrorNone, container->SetProperty(L"TabButtonImageId", L"other"));
    ASSERT_EQ(kErrorNone, PageAt(container, 2)->SetProperty(L"Text", L"Expert"));
    ASSERT_EQ(kErrorNone, PageAt(container, 1)->SetCollapsed(false));
    // Page 0 is the selected one, so this covers collapsing the current page and not just one in
    // the background.
    ASSERT_EQ(kErrorNone, PageAt(container, 0)->SetCollapsed(true));
    EXPECT_STREQ(L"other", ButtonAt(container, 0)->GetRadioMarkImageId());
    EXPECT_STREQ(L"other", ButtonAt(container, 2)->GetRadioMarkImageId());
    EXPECT_STREQ(L"Expert", ButtonAt(container, 2)->GetText());
    EXPECT_FALSE(ButtonAt(container, 1)->GetCollapsed());
    EXPECT_TRUE(ButtonAt(container, 0)->GetCollapsed());
    EXPECT_TRUE(PageAt(container, 0)->GetCollapsed());

    // A page outside any container has no button and keeps its caption.
    Tab* loose = NewTab(L"loose", L"a");
    EXPECT_EQ(nullptr, loose->GetTabButton());
    EXPECT_EQ(kErrorNone, loose->SetProperty(L"Text", L"b"));
    delete loose;
}

TEST_F(TabContainerTest, AMarkupTabBeforeTheTemplateFailsTheDocument)
{
    // The refusal of the page is passed up to the loader: the whole load fails and the journal is
    // left without children, not with a half-built container.
    const std::string page = "<TabContainer><Tab Text='x'/></TabContainer>";
    EXPECT_FALSE(journal_->LoadMarkup(Document(L"page.xml", page).c_str()));
    EXPECT_EQ(0, journal_->GetChildCount());
}

TEST_F(TabContainerTest, ClickingAButtonSwitchesPages)
{
    TabContainer* container = AddContainer(kTemplate);
    for (const wchar_t* id : {L"p0", L"p1", L"p2"})
        AddTab(container, id, id);
    // The window has to be up before the clicks, which are aimed at the buttons' positions on the
    // screen.
    ShowWindow();
    journal_->journal.clear();
    root_->journal.clear();

    // Press and release are sent apart to show that the switch happens on the release.
    Mouse(WM_LBUTTONDOWN, ScreenPoint(ButtonAt(container, 2)));
    EXPECT_EQ("p0|b0", State(container)) << "a press alone does not switch";
    Mouse(WM_LBUTTONUP, ScreenPoint(ButtonAt(container, 2)));
    EXPECT_EQ(2, container->GetSelectedIndex());
    EXPECT_EQ("p2|b2", State(container));
    EXPECT_EQ(std::vector<std::string>({"Deactivated p0 hidden", "Activated p2 hidden"}), journal_->journal)
        << "the old page hides before its notification, the new one shows after its own";
    EXPECT_TRUE(root_->journal.empty()) << "the buttons' selection stays inside the container";

    // Clicking the selected button again changes nothing.
    journal_->journal.clear();
    Mouse(WM_LBUTTONDOWN, ScreenPoint(ButtonAt(container, 2)));
    Mouse(WM_LBUTTONUP, ScreenPoint(ButtonAt(container, 2)));
    EXPECT_TRUE(journal_->journal.empty());

    // Selecting in code selects the button too; forcing repeats the notifications.
    container->SelectTab(1, false);
    EXPECT_EQ("p1|b1", State(container));
    journal_->journal.clear();
    // Page 1 is already current, so forcing sends only its activation, with no deactivation before
    // it, and the page is "shown" at that moment because it was never hidden.
    container->SelectTab(1, true);
    EXPECT_EQ(std::vector<std::string>({"Activated p1 shown"}), journal_->journal);
    EXPECT_EQ("p1|b1", State(container));

    // An index beyond the pages deselects nothing visible but is remembered.
    journal_->journal.clear();
    // Page 1 is hidden and notified, and no page takes its place. Button 1 keeps its selection
    // because there is no button 7 to take it over, which gives "|b1".
    container->SelectTab(7, false);
    EXPECT_EQ(7, container->GetSelectedIndex());
    EXPECT_EQ("|b1", State(container));
    EXPECT_EQ(std::vector<std::string>({"Deactivated p1 hidden"}), journal_->journal);
}

TEST_F(TabContainerTest, CtrlTabAndArrowsTurnThePages)
{
    TabContainer* container = AddContainer(kTemplate);
    Tab* p0 = AddTab(container, L"p0", L"Zero");
    AddTab(container, L"p1", L"One", true);
    AddTab(container, L"p2", L"Two");
    AddTab(container, L"p3", L"Three");
    // The focus starts on a button inside page 0. The first turn hides that page, so the container
    // has to move the focus somewhere that is still visible.
    Element* field = Add(L"Button", L"field", p0);
    ASSERT_EQ(kErrorNone, field->SetProperty(L"Text", L"Field"));
    ShowWindow();
    field->SetFocus();
    ASSERT_EQ(field, GetFocusElement());

    struct Case {
        bool shift;
        const char* state;
    };
    // Each row continues from the state the row before it left, so the order matters. Forward the
    // pages go 0, 2, 3, 0 and backward 0, 3, 2, 0; the collapsed p1 is missing from both.
    const Case cases[] = {
        {false, "p2|b2"},                    // p1 is collapsed
        {false, "p3|b3"}, {false, "p0|b0"},  // wraps to the first page
        {true, "p3|b3"},                     // backwards, wrapping from the first to the last
        {true, "p2|b2"}, {true, "p0|b0"},    // skipping p1 again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SetModifiers(true, c.shift);
        // True means the message was used up here and does not go on to the focused element.
        EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_TAB));
        EXPECT_EQ(c.state, State(container));
        Element* focus = GetFocusElement();
        ASSERT_NE(nullptr, focus);
        EXPECT_TRUE(container->IsSelfOrAncestorOf(focus)) << "the focus stays inside the container";
    }

    // The focus is now on the selected tab button, the group's tab stop:
    // arrows move through the buttons, and the pages follow.
    SetModifiers(false, false);
    TabButton* b0 = ButtonAt(container, 0);
    ASSERT_EQ(b0, GetFocusElement());
    journal_->journal.clear();
    // One step right from button 0 lands on button 2, and one step left returns, so arrow keys
    // skip the collapsed button just as Ctrl+Tab skips its page.
    Key(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ("p2|b2", State(container)) << "the collapsed page's button is passed over";
    EXPECT_EQ(ButtonAt(container, 2), GetFocusElement());
    EXPECT_EQ(std::vector<std::string>({"Deactivated p0 hidden", "Activated p2 hidden"}), journal_->journal);
    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ("p0|b0", State(container));

    // Without Ctrl, Tab moves the focus as usual and leaves the pages alone.
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ("p0|b0", State(container));
    // The next tab stop after the selected button is the field in page 0, which can be reached
    // because that page is shown again.
    EXPECT_EQ(field, GetFocusElement());
}

TEST_F(TabContainerTest, CtrlTabOutsideAnyContainerMovesTheFocus)
{
    TabContainer* container = AddContainer(kTemplate);
    AddTab(container, L"p0", L"Zero");
    AddTab(container, L"p1", L"One");
    Element* outside = Add(L"Button", L"outside");
    ShowWindow();
    // The focus is on a button that is not inside the container, so Ctrl+Tab finds no container to
    // turn and the selected page stays.
    outside->SetFocus();
    SetModifiers(true, false);
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ("p0|b0", State(container));
    EXPECT_EQ(ButtonAt(container, 0), GetFocusElement()) << "an ordinary move to the next tab stop";

    // Buttons still press on Enter: the tab handlers came in beside theirs.
    SetModifiers(false, false);
    outside->SetFocus();
    // Cleared so that the comparison below sees nothing but the click that Enter produces.
    root_->journal.clear();
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(std::vector<std::string>({"Clicked outside"}), root_->journal);
}

TEST_F(TabContainerTest, ATemplateWithoutButtons)
{
    // With no button to select, index -1 stays in place while pages are added. Showing is then
    // decided by the collapsed state alone, so p0 and p2 are visible together.
    TabContainer* container = AddContainer(kNoButtonsTemplate);
    AddTab(container, L"p0", L"Zero");
    AddTab(container, L"p1", L"One", true);
    AddTab(container, L"p2", L"Two");
    EXPECT_EQ(nullptr, container->GetTabButtonsPart());
    EXPECT_EQ(-1, container->GetSelectedIndex());
    EXPECT_EQ("p0 p2|", State(container)) << "each page not collapsed is shown, none selected";
    EXPECT_TRUE(journal_->journal.empty());
    EXPECT_EQ(nullptr, PageAt(container, 0)->GetTabButton());
    // Renaming has to work although there is no button to pass the caption to.
    EXPECT_EQ(kErrorNone, PageAt(container, 0)->SetProperty(L"Text", L"Renamed"));

    // The step from -1 goes to page 0. That page was already visible, hence "shown", and there is
    // no deactivation because no page was selected before.
    container->SelectNextTab();
    EXPECT_EQ(0, container->GetSelectedIndex());
    EXPECT_EQ(std::vector<std::string>({"Activated p0 shown"}), journal_->journal);
    // The collapsed p1 is skipped, so the index goes from 0 to 2, and p0 is now hidden.
    container->SelectNextTab();
    EXPECT_EQ(2, container->GetSelectedIndex());
    EXPECT_EQ("p2|", State(container));
}

TEST_F(TabContainerTest, NoPagesNoTurn)
{
    TabContainer* container = AddContainer(kTemplate);
    // A button placed in the buttons part gives the focus a home inside a container that has no
    // pages.
    Element* field = Add(L"Button", L"field", container->GetTabButtonsPart());
    ASSERT_NE(nullptr, field);
    ShowWindow();
    field->SetFocus();
    // Turning with no pages must do nothing in either direction; the index stays -1.
    container->SelectNextTab();
    container->SelectPreviousTab();
    EXPECT_EQ(-1, container->GetSelectedIndex());
    SetModifiers(true, false);
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_TAB)) << "an ordinary focus move";
    EXPECT_EQ(-1, container->GetSelectedIndex());

    // A single page that is selected stays selected.
    AddTab(container, L"only", L"Only");
    journal_->journal.clear();
    // With one page, the next and the previous page are both the current one, so no notification
    // may be sent.
    container->SelectNextTab();
    container->SelectPreviousTab();
    EXPECT_EQ(0, container->GetSelectedIndex());
    EXPECT_TRUE(journal_->journal.empty());
}

TEST_F(TabContainerTest, APageElementNamedLikeAPartStaysThePagesOwn)
{
    // The pages come first, so a search of the whole template in document
    // order would meet the page's panel before the buttons' part.
    TabContainer* container = AddContainer(kPagesFirstTemplate);
    Tab* first = NewTab(L"p0", L"Zero");
    // The panel goes into the page before the page goes into the container, so a panel with the
    // part's Id is already there when the container adds the page's button.
    Element* own = Add(L"HorizontalPanel", L"TabButtons", first);
    ASSERT_NE(nullptr, own);
    ASSERT_EQ(kErrorNone, container->AddChild(first));
    AddTab(container, L"p1", L"One");

    ASSERT_NE(nullptr, container->GetTabButtonsPart());
    EXPECT_NE(own, container->GetTabButtonsPart());
    // Both pages have their buttons in the template's part. The second page matters here, since it
    // is added when the look-alike panel is already inside the container.
    EXPECT_EQ(2, container->GetTabButtonsPart()->GetChildCount());
    EXPECT_EQ(0, own->GetChildCount()) << "no tab buttons inside the page";
    EXPECT_EQ(own, first->FindById(L"TabButtons")) << "the page still finds its own panel";
    EXPECT_EQ("p0|b0", State(container));
}

TEST_F(TabContainerTest, NestedContainersKeepTheirOwnParts)
{
    TabContainer* outer = AddContainer(kPagesFirstTemplate);
    Tab* outerPage = AddTab(outer, L"o0", L"Outer zero");
    // The inner container uses the same template, so the Ids TabButtons and TabContent now occur
    // twice below the outer one.
    TabContainer* inner = AddContainer(kPagesFirstTemplate, outerPage);
    AddTab(inner, L"i0", L"Inner zero");
    AddTab(inner, L"i1", L"Inner one");
    // Added after the inner container is in place, so the outer one has to find its own buttons
    // part although the inner one comes earlier in document order.
    AddTab(outer, L"o1", L"Outer one");

    EXPECT_EQ(2, outer->GetTabCount());
    EXPECT_EQ(2, inner->GetTabCount());
    ASSERT_NE(outer->GetTabButtonsPart(), inner->GetTabButtonsPart());
    EXPECT_TRUE(outer->GetChild(0)->IsSelfOrAncestorOf(outer->GetTabButtonsPart()));
    // The outer buttons part must lie beside the page, not within it, where the inner container's
    // part is.
    EXPECT_FALSE(outerPage->IsSelfOrAncestorOf(outer->GetTabButtonsPart()));
    EXPECT_EQ(2, outer->GetTabButtonsPart()->GetChildCount());
    EXPECT_STREQ(L"Outer one", ButtonAt(outer, 1)->GetText());
    EXPECT_STREQ(L"Inner one", ButtonAt(inner, 1)->GetText());
    // Were the group ids equal, all four buttons would form one radio group, and selecting an
    // inner button would clear the outer selection.
    EXPECT_STRNE(ButtonAt(outer, 0)->GetRadioGroupId(), ButtonAt(inner, 0)->GetRadioGroupId());

    // Ctrl+Tab turns the nearest container of the focus.
    ShowWindow();
    // The focused button lies inside both containers. The key turns the inner one from 0 to 1 and
    // leaves the outer one at 0, so the search goes upwards from the focus and ends at the first
    // container.
    ButtonAt(inner, 0)->SetFocus();
    SetModifiers(true, false);
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(1, inner->GetSelectedIndex());
    EXPECT_EQ(0, outer->GetSelectedIndex());
    EXPECT_TRUE(ButtonAt(outer, 0)->GetSelected()) << "the groups are separate";
}

}  // namespace
}  // namespace tesk
