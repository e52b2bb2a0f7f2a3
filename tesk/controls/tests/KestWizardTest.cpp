/*
 * Tests a dialog that shows one page at a time by giving it markup documents written to a
 * temporary folder and driving it with window messages and direct calls. The fixture starts the
 * framework, writes a frame and a pages document, and undoes its set-up afterwards.
 * RecordingWizard overrides the wizard's hooks to append to a journal, whose page entries carry
 * the pages visible at that moment. Tests compare the journal, the page index and the element tree
 * with the expected state. Wizards live inside the test bodies, so they are gone before TearDown
 * shuts the framework down.
 */
#include "tesk/controls/windows/KestWizard.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/tests/DialogTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/testsupport/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::kFullFrame;
using tesk_test::PumpMessages;
using tesk_test::WriteDocument;

// Records the page hooks with the visible pages at that moment; closes for
// the commands the wizard leaves alone, as an application would.
class RecordingWizard : public KestWizard {
public:
    using KestWizard::KestWizard;

    void OnPageDeactivated() override { journal.push_back("Deactivated " + Visible()); }
    void OnPageActivated() override
    {
        journal.push_back("Activated " + std::to_string(GetCurrentPage()) + " " + Visible());
    }
    // The base class goes first, and a false from it ends the handling here. Otherwise the command
    // id itself becomes the code handed to EndWithCode, so an id of 2 asks the dialog to end with
    // 2.
    bool OnMenuCommand(UINT id) override
    {
        if (!KestWizard::OnMenuCommand(id))
            return false;
        return EndWithCode(static_cast<int32_t>(id)) != 0;
    }
    // Returning true lets the close go ahead. The entry tells a test which code was asked for and,
    // by its place in the journal, whether a page hook ran after it.
    bool QueryClose(int32_t code) override
    {
        journal.push_back("QueryClose " + std::to_string(code));
        return true;
    }

    // The indexes of the visible pages, as "[0 2]".
    std::string Visible()
    {
        std::string text = "[";
        Element* pages = GetPagesPanel();
        // The panel is null when the frame offers no place for it. The loop is then skipped and
        // the text is "[]", the same as for a panel with no visible page.
        for (int32_t i = 0; pages && i < pages->GetChildCount(); ++i) {
            // The size test finds out whether anything follows the bracket yet. With pages 0 and 2
            // visible, page 0 is added at size 1 without a space, giving "[0", and page 2 at size
            // 2 with one, giving "[0 2".
            if (pages->GetChild(i)->GetVisible())
                text += (text.size() > 1 ? " " : "") + std::to_string(i);
        }
        return text + "]";
    }

    // Entries pile up in the order the hooks ran until a test clears them, so a check covers
    // everything since the last clear.
    std::vector<std::string> journal;
};

// The buttons are mixed in among the panels, so a page's index counts panels only: 'third' is the
// fourth element in the document but page 2.
const char kThreePages[] = "<KestWizard KestDialogTitle='Add a printer'>"
                           "  <VerticalPanel Id='first'/>"
                           "  <VerticalPanel Id='second'/>"
                           "  <Button Id='back' Text='Back'/>"
                           "  <VerticalPanel Id='third'/>"
                           "  <Button Id='next' Text='Next'/>"
                           "</KestWizard>";

class KestWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are saved before anything is installed, so that TearDown can put back the set
        // that was in force before this test.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(TeskApplication::Initialize(false));
        tesk_test::EnsureButtonTypes();
        frame_ = WriteDocument(folder_, L"frame.xml", kFullFrame);
        pages_ = WriteDocument(folder_, L"pages.xml", kThreePages);
    }
    void TearDown() override
    {
        // Messages still in the queue are handled while the framework is up. The focus is cleared
        // before Shutdown, and the old hooks return last, so that shutting down still runs with
        // the hooks the test used.
        PumpMessages();
        SetFocusElement(nullptr);
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    // Declared first and therefore destroyed last, so the documents stay on disk for the whole
    // test.
    testsupport::TempFolder folder_ {L"wizard"};
    std::wstring frame_;
    std::wstring pages_;

private:
    FrameworkHooks savedHooks_;
};

TEST_F(KestWizardTest, IsRegisteredAndBuildsItsPagesPanel)
{
    EXPECT_TRUE(IsWindowElementType(L"KestWizard"));
    EXPECT_EQ(KestWizard::GetClassTypeId(), GetElementTypeId(L"KestWizard"));
    // The factory hands over a raw pointer and the unique_ptr takes ownership. This wizard gets no
    // frame document, which is why its tree differs from the one built below.
    std::unique_ptr<Element> registered(GetElementFactory(L"KestWizard")());
    ASSERT_NE(nullptr, registered);
    EXPECT_STREQ(L"KestWizard", registered->GetTypeName());
    EXPECT_NE(nullptr, registered->QueryType(KestDialog::GetClassTypeId()));
    // Without the default frame the panel is the wizard's own child.
    ASSERT_EQ(1, registered->GetChildCount());
    EXPECT_EQ(registered->GetChild(0), registered->FindById(L"WizardPages"));

    RecordingWizard wizard(pages_.c_str(), frame_.c_str());
    Element* pages = wizard.GetPagesPanel();
    ASSERT_NE(nullptr, pages);
    EXPECT_NE(nullptr, pages->QueryType(OverlapPanel::GetClassTypeId()));
    Element* content = wizard.FindById(L"DialogContent");
    // The content area holds the pages panel and nothing else; the document's two buttons went to
    // the row checked further down.
    ASSERT_EQ(1, content->GetChildCount());
    EXPECT_EQ(pages, content->GetChild(0));
    EXPECT_TRUE(pages->GetFillHorizontal());
    EXPECT_TRUE(pages->GetFillVertical());
    ASSERT_EQ(3, pages->GetChildCount());
    EXPECT_EQ(wizard.FindById(L"first"), pages->GetChild(0));
    EXPECT_EQ(wizard.FindById(L"third"), pages->GetChild(2));
    EXPECT_EQ("[0]", wizard.Visible());
    EXPECT_TRUE(pages->GetChild(1)->GetFillVertical());
    Element* buttons = wizard.FindById(L"DialogButtons");
    ASSERT_EQ(2, buttons->GetChildCount());
    EXPECT_EQ(wizard.FindById(L"back"), buttons->GetChild(0));
    WideString title;
    // The title set on the root of the pages document arrives as the text of an element that
    // belongs to the frame.
    ASSERT_TRUE(wizard.FindById(L"DialogTitle")->GetProperty(L"Text", title));
    EXPECT_STREQ(L"Add a printer", title.CStr());
    EXPECT_EQ(0, wizard.GetCurrentPage());
}

// A wizard given the Id of its pages panel or of a frame part, on the pages
// document's root or on the frame's, behaves as the same wizard with another
// Id: the panel and the parts are inside it, never the wizard itself.
TEST_F(KestWizardTest, APartsIdOnTheWizardItselfChangesNothing)
{
    const std::string pages = "<VerticalPanel Id='first'/><VerticalPanel Id='second'/><Button Id='next' Text='Next'/>";
    struct Case {
        const char* where;
        std::string frame;  // %ID% is the wizard's Id
        std::string pages;  // the same
    };
    // The first row puts the Id on the root of the pages document, the second on a Window element
    // wrapped around the frame. The pages themselves are the same in both.
    const Case cases[] = {
        {"pages root", kFullFrame, "<KestWizard Id='%ID%' KestDialogTitle='Add'>" + pages + "</KestWizard>"},
        {"Window frame root", std::string("<Window Id='%ID%'>") + kFullFrame + "</Window>",
            "<KestWizard KestDialogTitle='Add'>" + pages + "</KestWizard>"},
    };
    // The tree once loaded and again after Next, with whether the pages
    // loaded.
    const auto load = [&](const Case& c, const std::string& id) {
        // Both files are overwritten on each call. That works because the wizard is local to the
        // lambda and its two descriptions are taken before the next call writes again.
        const std::wstring frame = WriteDocument(folder_, L"idframe.xml", tesk_test::WithDialogId(c.frame, id));
        const std::wstring pagesId = WriteDocument(folder_, L"idpages.xml", tesk_test::WithDialogId(c.pages, id));
        // The constructor gets no pages; LoadMarkup loads them instead, because its result is
        // needed for the text.
        RecordingWizard wizard(nullptr, frame.c_str());
        std::wstring out = wizard.LoadMarkup(pagesId.c_str()) ? L"loaded: " : L"failed: ";
        out += tesk_test::DescribeDialogTree(&wizard);
        wizard.Next();
        return out + L"\nafter Next: " + tesk_test::DescribeDialogTree(&wizard);
    };
    for (const Case& c : cases) {
        // A run with an Id that no part uses sets the standard. It is checked by itself first,
        // because two equally broken trees would also compare equal.
        const std::wstring renamed = load(c, "Renamed");
        EXPECT_EQ(0u, renamed.find(L"loaded: ")) << renamed;
        EXPECT_NE(std::wstring::npos,
            renamed.find(L"OverlapPanel#WizardPages {VerticalPanel#first, "
                         L"VerticalPanel#second hidden}"))
            << renamed;
        // The compared text holds the load result and the tree before and after Next, so an Id
        // that led a lookup to the wizard instead of its part would show as a difference.
        for (const char* id : {"WizardPages", "DialogContent", "DialogButtons", "DialogTitle"})
            EXPECT_EQ(renamed, load(c, id)) << c.where << ", Id " << id;
    }
}

TEST_F(KestWizardTest, StepsWithTheNextAndBackCommands)
{
    RecordingWizard wizard(pages_.c_str(), frame_.c_str());
    ASSERT_TRUE(wizard.CreateHiddenWindow(nullptr));
    const HWND window = wizard.GetWindow();
    // SendMessageW returns after the window has handled the command, so the journal and the page
    // index can be read straight afterwards.
    auto command = [&](WPARAM id) { SendMessageW(window, WM_COMMAND, id, 0); };

    // Back on the first page does nothing and calls no hook.
    command(KestWizard::kBackCommand);
    EXPECT_TRUE(wizard.journal.empty());
    command(KestWizard::kNextCommand);
    command(KestWizard::kNextCommand);
    EXPECT_EQ(2, wizard.GetCurrentPage());
    command(KestWizard::kBackCommand);
    EXPECT_EQ(1, wizard.GetCurrentPage());
    EXPECT_EQ("[1]", wizard.Visible());
    // The hooks see the old page hidden and the new one shown.
    EXPECT_EQ((std::vector<std::string> {"Deactivated []", "Activated 1 [1]", "Deactivated []", "Activated 2 [2]",
                  "Deactivated []", "Activated 1 [1]"}),
        wizard.journal);

    // GoToPage of the current page, or out of range backwards, changes nothing.
    wizard.journal.clear();
    // Page 1 is current, so the first call asks for no change, while -3 and 7 lie outside the
    // pages 0 to 2. None of the three runs a hook or closes the window.
    wizard.GoToPage(1, true);
    wizard.GoToPage(-3, true);
    wizard.GoToPage(7, false);
    EXPECT_TRUE(wizard.journal.empty());
    EXPECT_EQ("[1]", wizard.Visible());
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(KestWizardTest, ModalWizardFinishesOrIsCancelled)
{
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, WPARAM>> posted;
        int32_t result;
        int32_t lastPage;
    };
    // In the second row the page goes 0, 1, 0, then stays 0 because Back does nothing on the first
    // page, then 1, 2, and the last Next finishes with result 1. The final message of a row has to
    // end the wizard, since nothing else is posted.
    const Case cases[] = {
        {"Finish after three Next", {{WM_COMMAND, 50}, {WM_COMMAND, 50}, {WM_COMMAND, 50}}, 1, 2},
        {"Back and forth, then Finish",
            {{WM_COMMAND, 50}, {WM_COMMAND, 51}, {WM_COMMAND, 51}, {WM_COMMAND, 50}, {WM_COMMAND, 50},
                {WM_COMMAND, 50}},
            1, 2},
        {"Cancel on the second page", {{WM_COMMAND, 50}, {WM_COMMAND, 2}}, 2, 1},
        {"close box on the first page", {{WM_SYSCOMMAND, SC_CLOSE}}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingWizard wizard(pages_.c_str(), frame_.c_str());
        // The window has to exist before ShowModal, as the messages need a handle to be posted to.
        ASSERT_TRUE(wizard.CreateHiddenWindow(nullptr));
        // Posted rather than sent: the messages wait in the queue until the modal loop fetches
        // them, which matters because ShowModal does not return before the wizard ends.
        for (const auto& [message, wParam] : c.posted)
            PostMessageW(wizard.GetWindow(), message, wParam, 0);
        EXPECT_EQ(c.result, wizard.ShowModal(nullptr));
        EXPECT_EQ(c.lastPage, wizard.GetCurrentPage());
        ASSERT_FALSE(wizard.journal.empty());
        // The close query comes last, so ending the wizard runs no further page hook.
        EXPECT_EQ("QueryClose " + std::to_string(c.result), wizard.journal.back());
    }

    // A wizard that may not close stays on its last page.
    RecordingWizard wizard(pages_.c_str(), frame_.c_str());
    wizard.SetCanClose(false);
    ASSERT_TRUE(wizard.CreateHiddenWindow(nullptr));
    // Two commands reach page 2. The other two would finish the wizard, but closing is refused, so
    // page and window stay.
    for (int i = 0; i < 4; ++i)
        SendMessageW(wizard.GetWindow(), WM_COMMAND, KestWizard::kNextCommand, 0);
    EXPECT_EQ(2, wizard.GetCurrentPage());
    EXPECT_TRUE(IsWindow(wizard.GetWindow()));
}

TEST_F(KestWizardTest, PagesAddedAtTheCurrentIndexAreVisible)
{
    const std::wstring two =
        WriteDocument(folder_, L"two.xml", "<KestWizard><VerticalPanel/><VerticalPanel/><VerticalPanel/></KestWizard>");
    RecordingWizard wizard(two.c_str(), frame_.c_str());
    // Page 2 is made current so that removing it leaves the current index at 2 with only pages 0
    // and 1 present.
    wizard.GoToPage(2, false);
    Element* pages = wizard.GetPagesPanel();
    // RemoveChild gives the page back to the caller, who must delete it. The remaining pages stay
    // hidden; no neighbour is shown in its place.
    delete pages->RemoveChild(2);
    ASSERT_EQ(2, pages->GetChildCount());
    EXPECT_EQ("[]", wizard.Visible());
    // This page lands at index 2, which is still the current one, so it is shown at once. The one
    // after it gets index 3 and stays hidden.
    auto* added = new VerticalPanel;
    ASSERT_EQ(kErrorNone, wizard.AddChild(added));
    EXPECT_TRUE(added->GetVisible());
    EXPECT_EQ("[2]", wizard.Visible());
    auto* later = new VerticalPanel;
    ASSERT_EQ(kErrorNone, wizard.AddChild(later));
    EXPECT_FALSE(later->GetVisible());
    EXPECT_EQ(kErrorNone, wizard.AddChild(nullptr));
}

TEST_F(KestWizardTest, LoadPagesReplacesPagesAndButtonsAndReportsTheResult)
{
    RecordingWizard wizard(pages_.c_str(), frame_.c_str());
    wizard.GoToPage(2, false);
    // Both panels are remembered to show that loading other pages empties and refills them instead
    // of replacing them.
    Element* pages = wizard.GetPagesPanel();
    Element* buttons = wizard.FindById(L"DialogButtons");

    const std::wstring other = WriteDocument(folder_, L"other.xml",
        "<KestWizard><VerticalPanel Id='only'/><Button Id='finish' Text='Finish'/></KestWizard>");
    EXPECT_TRUE(wizard.LoadPages(other.c_str()));
    EXPECT_EQ(pages, wizard.GetPagesPanel());
    ASSERT_EQ(1, pages->GetChildCount());
    EXPECT_EQ(wizard.FindById(L"only"), pages->GetChild(0));
    // The index had been 2, which the new single page could not satisfy; loading starts again at
    // page 0.
    EXPECT_EQ(0, wizard.GetCurrentPage());
    EXPECT_EQ("[0]", wizard.Visible());
    ASSERT_EQ(1, buttons->GetChildCount());
    EXPECT_EQ(wizard.FindById(L"finish"), buttons->GetChild(0));

    // A document that cannot be loaded answers false; one that does not parse too.
    EXPECT_FALSE(wizard.LoadPages((L"file:" + folder_.Path() + L"\\missing.xml").c_str()));
    // The earlier page and button are gone although the load failed, so a false result does not
    // mean that the old content was kept.
    EXPECT_EQ(0, pages->GetChildCount());
    EXPECT_EQ(0, buttons->GetChildCount());
    const std::wstring broken = WriteDocument(folder_, L"broken.xml", "<KestWizard><VerticalPanel></KestWizard>");
    EXPECT_FALSE(wizard.LoadPages(broken.c_str()));
    // Well formed this time, but with an element name that no registered type answers to.
    const std::wstring unknown = WriteDocument(folder_, L"unknown.xml", "<KestWizard><NoSuchPage/></KestWizard>");
    EXPECT_FALSE(wizard.LoadPages(unknown.c_str()));

    // No id: pages and buttons go, and that is a success.
    EXPECT_TRUE(wizard.LoadPages(other.c_str()));
    // The valid document was loaded again just before, so that this call has a page and a button
    // to remove.
    EXPECT_TRUE(wizard.LoadPages(L""));
    EXPECT_EQ(0, pages->GetChildCount());
    EXPECT_EQ(0, buttons->GetChildCount());
    EXPECT_EQ(pages, wizard.GetPagesPanel());
}

TEST_F(KestWizardTest, WithoutAContentAreaThePagesPanelIsTheOnlyChild)
{
    // The registered factory finds no frame: the panel becomes the child.
    std::unique_ptr<Element> element(GetElementFactory(L"KestWizard")());
    auto* wizard = static_cast<KestWizard*>(element->QueryType(KestWizard::GetClassTypeId()));
    ASSERT_NE(nullptr, wizard);
    // The wizard forwards the page to its panel, so this is not a second child of the wizard
    // itself.
    auto* page = new VerticalPanel;
    ASSERT_EQ(kErrorNone, wizard->AddChild(page));
    EXPECT_EQ(page, wizard->GetPagesPanel()->GetChild(0));
    // Buttons have no row to go to.
    std::unique_ptr<Element> button(GetElementFactory(L"Button")());
    // A refused child still belongs to the caller, which is why the pointer is lent with get() and
    // the unique_ptr frees the button.
    EXPECT_EQ(kErrorOnlyOneChild, wizard->AddChild(button.get()));

    // A frame without a content area takes no pages panel at all. LoadPages
    // then empties the window (the frame goes with it), adds a pages panel
    // in its place and answers whether it could; the document is not read.
    const std::wstring bare = WriteDocument(folder_, L"bare.xml", "<VerticalPanel Id='bare'/>");
    KestWizard framed(nullptr, bare.c_str());
    EXPECT_EQ(nullptr, framed.GetPagesPanel());
    EXPECT_NE(nullptr, framed.FindById(L"bare"));
    // The answer is true although none of the three pages arrives: it speaks for the new panel
    // alone, which ends up empty.
    EXPECT_TRUE(framed.LoadPages(pages_.c_str()));
    ASSERT_NE(nullptr, framed.GetPagesPanel());
    EXPECT_EQ(nullptr, framed.FindById(L"bare"));
    ASSERT_EQ(1, framed.GetChildCount());
    EXPECT_EQ(framed.GetPagesPanel(), framed.GetChild(0));
    EXPECT_EQ(0, framed.GetPagesPanel()->GetChildCount());
}

}  // namespace
}  // namespace tesk
