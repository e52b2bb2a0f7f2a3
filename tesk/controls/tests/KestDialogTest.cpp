/*
 * Exercises KestDialog, a window that builds itself from a frame document and hands what it is
 * given to parts of that frame, found by their Ids. Content goes to DialogContent, further buttons
 * go to DialogButtons, and the KestDialog properties set the title, icon, link and width parts.
 * The tests check this routing with a full frame, with frames that lack parts or have parts of the
 * wrong kind, and with a dialog that carries a part's Id itself. The last test runs real modal
 * loops and checks the codes they end with. The fixture writes the full frame to a temporary
 * folder before each test.
 */
#include "tesk/controls/windows/KestDialog.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/pictures/Image.h"
#include "tesk/controls/tests/DialogTestSupport.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/testsupport/TestFrameWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tesk {
namespace {

using tesk_test::DescribeDialogTree;
using tesk_test::kFullFrame;
using tesk_test::PumpMessages;
using tesk_test::WriteDocument;

std::wstring PropertyOf(Element* element, const wchar_t* name)
{
    WideString out;
    if (!element || !element->GetProperty(name, out))
        return L"<none>";
    return out.CStr();
}

// Gives null for a type that is not registered. The caller owns the element until a parent accepts
// it.
Element* MakeRegistered(const wchar_t* typeName)
{
    const ElementFactory factory = GetElementFactory(typeName);
    return factory ? factory() : nullptr;
}

// A dialog as an application would have it: the known-button commands that
// close a window end it with their code.
class ApplicationDialog : public KestDialog {
public:
    using KestDialog::KestDialog;
    // EndWithCode returns zero for a code it does not end the dialog with. The command then counts
    // as not handled and the modal loop goes on.
    bool OnMenuCommand(UINT id) override { return EndWithCode(static_cast<int32_t>(id)) != 0; }
};

class KestDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: hooks are saved before anything replaces them, and the button types
        // are made sure of before a test loads markup with buttons in it.
        savedHooks_ = GetFrameworkHooks();
        InstallControls();
        ASSERT_TRUE(TeskApplication::Initialize(false));
        tesk_test::EnsureButtonTypes();
        frame_ = WriteDocument(folder_, L"frame.xml", kFullFrame);
    }
    void TearDown() override
    {
        // Messages still in the queue are handled and the focus is dropped while the framework is
        // running. Only then does it shut down, and the saved hooks come back last.
        PumpMessages();
        SetFocusElement(nullptr);
        TeskApplication::Shutdown();
        InstallFrameworkHooks(savedHooks_);
    }

    testsupport::TempFolder folder_ {L"dialog"};
    std::wstring frame_;

private:
    FrameworkHooks savedHooks_;
};

TEST_F(KestDialogTest, IsRegisteredAsAWindowType)
{
    EXPECT_TRUE(IsWindowElementType(L"KestDialog"));
    EXPECT_EQ(KestDialog::GetClassTypeId(), GetElementTypeId(L"KestDialog"));
    // The registered factory looks for the default frame, which is not part
    // of the program's files: the dialog is then a plain window.
    std::unique_ptr<Element> element(MakeRegistered(L"KestDialog"));
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"KestDialog", element->GetTypeName());
    EXPECT_NE(nullptr, element->QueryType(Window::GetClassTypeId()));
    EXPECT_EQ(0, element->GetChildCount());
    EXPECT_EQ(kErrorNone, element->AddChild(new VerticalPanel));
    // A parent takes ownership only of a child it accepts. This one is refused, so the smart
    // pointer keeps it and frees it; the accepted panel above is passed as a bare pointer.
    auto second = std::make_unique<VerticalPanel>();
    EXPECT_EQ(kErrorOnlyOneChild, element->AddChild(second.get()));
}

TEST_F(KestDialogTest, FrameAndContentDocumentsFillTheNamedParts)
{
    // The root carries two titles with different targets: KestDialogTitle fills a text part of the
    // frame, while Title is the title of the window itself.
    const std::wstring content = WriteDocument(folder_, L"content.xml",
        "<KestDialog KestDialogTitle='Add a printer' Title='Printers'>"
        "  <VerticalPanel Id='page'/>"
        "  <Button Id='ok' Text='OK'/>"
        "  <Button Id='cancel' Text='Cancel'/>"
        "</KestDialog>");
    KestDialog dialog(content.c_str(), frame_.c_str());
    ASSERT_EQ(1, dialog.GetChildCount());
    Element* frame = dialog.GetChild(0);
    EXPECT_EQ(frame, dialog.FindById(L"frame"));
    EXPECT_EQ(L"Add a printer", PropertyOf(dialog.FindById(L"DialogTitle"), L"Text"));
    EXPECT_STREQ(L"Printers", dialog.GetTitle());

    Element* contentPart = dialog.FindById(L"DialogContent");
    ASSERT_NE(nullptr, contentPart);
    ASSERT_EQ(1, contentPart->GetChildCount());
    Element* page = contentPart->GetChild(0);
    EXPECT_EQ(page, dialog.FindById(L"page"));
    // The page has no fill settings in its markup, so the dialog must have turned them on when it
    // placed the page as content.
    EXPECT_TRUE(page->GetFillHorizontal());
    EXPECT_TRUE(page->GetFillVertical());
    Element* buttons = dialog.FindById(L"DialogButtons");
    ASSERT_EQ(2, buttons->GetChildCount());
    EXPECT_EQ(dialog.FindById(L"ok"), buttons->GetChild(0));
    EXPECT_EQ(dialog.FindById(L"cancel"), buttons->GetChild(1));

    // New content replaces the old; the frame and the buttons stay.
    const std::wstring other = WriteDocument(folder_, L"other.xml", "<VerticalPanel Id='other'/>");
    // The new document has a plain panel as its root and not a KestDialog. It becomes the content
    // as a whole.
    EXPECT_TRUE(dialog.LoadMarkup(other.c_str()));
    EXPECT_EQ(frame, dialog.GetChild(0));
    // The part is the same element as before, so pointers to the frame's parts stay usable after a
    // reload. Pointers to the old content do not, which is why only its Id is looked up here.
    ASSERT_EQ(1, contentPart->GetChildCount());
    EXPECT_EQ(dialog.FindById(L"other"), contentPart->GetChild(0));
    EXPECT_EQ(nullptr, dialog.FindById(L"page"));
    EXPECT_EQ(2, buttons->GetChildCount());
}

TEST_F(KestDialogTest, AddChildTakesContentThenButtons)
{
    KestDialog dialog(nullptr, frame_.c_str());
    Element* contentPart = dialog.FindById(L"DialogContent");
    Element* buttons = dialog.FindById(L"DialogButtons");
    ASSERT_NE(nullptr, contentPart);
    ASSERT_NE(nullptr, buttons);

    // Null is accepted and does nothing. It does not use up the content place, as the next add
    // shows.
    EXPECT_EQ(kErrorNone, dialog.AddChild(nullptr));
    // A button that comes first is the content.
    Element* first = MakeRegistered(L"Button");
    ASSERT_EQ(kErrorNone, dialog.AddChild(first));
    EXPECT_EQ(first, contentPart->GetChild(0));
    EXPECT_TRUE(first->GetFillHorizontal());
    Element* second = MakeRegistered(L"Button");
    // The content place is taken now, so a second button goes to the row. It keeps its own width
    // there, since only content is made to fill.
    ASSERT_EQ(kErrorNone, dialog.AddChild(second));
    EXPECT_EQ(second, buttons->GetChild(0));
    EXPECT_FALSE(second->GetFillHorizontal());
    auto page = std::make_unique<VerticalPanel>();
    // A panel is not a button, so with the content place taken there is nowhere to put it. The
    // refused panel stays with its smart pointer.
    EXPECT_EQ(kErrorOnlyOneChild, dialog.AddChild(page.get()));
    EXPECT_EQ(kErrorNone, dialog.AddChild(nullptr));
    EXPECT_EQ(kErrorNone, dialog.AddButton(nullptr));

    // Emptying takes the content only.
    dialog.DeleteAllChildren();
    // The content part itself stays and is only emptied. The dialog's one direct child is still
    // the frame.
    EXPECT_EQ(0, contentPart->GetChildCount());
    EXPECT_EQ(1, buttons->GetChildCount());
    EXPECT_EQ(1, dialog.GetChildCount());
}

TEST_F(KestDialogTest, FramesWithoutPartsRefuseWhatHasNowhereToGo)
{
    // No buttons row: a second element, button or not, is refused.
    const std::wstring noButtons =
        WriteDocument(folder_, L"nobuttons.xml", "<VerticalPanel><Container Id='DialogContent'/></VerticalPanel>");
    KestDialog dialog(nullptr, noButtons.c_str());
    ASSERT_EQ(kErrorNone, dialog.AddChild(new VerticalPanel));
    // One button serves for both calls because a refusal leaves it with the caller. AddButton
    // gives the same error as AddChild when there is no row.
    std::unique_ptr<Element> button(MakeRegistered(L"Button"));
    EXPECT_EQ(kErrorOnlyOneChild, dialog.AddChild(button.get()));
    EXPECT_EQ(kErrorOnlyOneChild, dialog.AddButton(button.get()));

    // No content area: the dialog is a window with one child.
    const std::wstring bare = WriteDocument(folder_, L"bare.xml", "<VerticalPanel Id='bare'/>");
    KestDialog plain(nullptr, bare.c_str());
    // The frame's root already fills the only child place, so even the first added element is
    // refused.
    ASSERT_EQ(1, plain.GetChildCount());
    auto extra = std::make_unique<VerticalPanel>();
    EXPECT_EQ(kErrorOnlyOneChild, plain.AddChild(extra.get()));
    // With no content part to empty, deleting the children removes the frame itself, unlike in a
    // dialog with a full frame.
    plain.DeleteAllChildren();
    EXPECT_EQ(0, plain.GetChildCount());
}

TEST_F(KestDialogTest, WriteOnlyPropertiesReachTheirParts)
{
    KestDialog dialog(nullptr, frame_.c_str());
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogTitle", L"Welcome"));
    EXPECT_EQ(L"Welcome", PropertyOf(dialog.FindById(L"DialogTitle"), L"Text"));
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogIconId", L"file:icon.png"));
    EXPECT_EQ(L"file:icon.png", PropertyOf(dialog.FindById(L"DialogIcon"), L"ImageId"));
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogCobrandIconId", L"file:brand.png"));
    EXPECT_EQ(L"file:brand.png", PropertyOf(dialog.FindById(L"DialogCobrandIcon"), L"ImageId"));

    Element* link = dialog.FindById(L"DialogCobrandLink");
    ASSERT_NE(nullptr, link);
    // The frame hides the link at first. Setting its image is not enough to show it; it appears
    // once it has a target.
    EXPECT_FALSE(link->GetVisible());
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogCobrandLinkId", L"file:link.png"));
    EXPECT_EQ(L"file:link.png", PropertyOf(link, L"IconImageId"));
    EXPECT_FALSE(link->GetVisible());
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogCobrandTarget", L"http://example.invalid/"));
    EXPECT_EQ(L"http://example.invalid/", PropertyOf(link, L"Target"));
    EXPECT_TRUE(link->GetVisible());

    // Width: MinWidth goes first, so a width below the present minimum
    // lowers it.
    Element* contentPart = dialog.FindById(L"DialogContent");
    // The frame starts the content part with a minimum width of 40. The two single properties each
    // change one bound, and KestDialogContentWidth sets both to the same value.
    EXPECT_EQ(L"40", PropertyOf(contentPart, L"MinWidth"));
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogContentMaxWidth", L"300"));
    EXPECT_EQ(L"300", PropertyOf(contentPart, L"MaxWidth"));
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogContentMinWidth", L"250"));
    EXPECT_EQ(L"250", PropertyOf(contentPart, L"MinWidth"));
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogContentWidth", L"20"));
    EXPECT_EQ(L"20", PropertyOf(contentPart, L"MinWidth"));
    EXPECT_EQ(L"20", PropertyOf(contentPart, L"MaxWidth"));
    // A value that is not a number is refused before either bound changes, so the width of 20 from
    // the previous call remains.
    EXPECT_EQ(kErrorInvalidValue, dialog.SetProperty(L"KestDialogContentWidth", L"narrow"));
    EXPECT_EQ(L"20", PropertyOf(contentPart, L"MinWidth"));
    EXPECT_EQ(kErrorNoSuchProperty, dialog.SetProperty(L"KestDialogSubtitle", L"x"));

    // Write-only: reading passes over the rows to the base classes, which
    // do not know them either.
    WideString out;
    for (const wchar_t* name : {L"KestDialogTitle", L"KestDialogIconId", L"KestDialogCobrandIconId",
             L"KestDialogCobrandLinkId", L"KestDialogCobrandTarget", L"KestDialogContentMinWidth",
             L"KestDialogContentMaxWidth", L"KestDialogContentWidth"})
        EXPECT_FALSE(dialog.GetProperty(name, out)) << std::wstring(name);
    EXPECT_TRUE(dialog.GetProperty(L"Title", out));
    // The dialog's own eight names come first, at 0 to 7, and the names of the base classes follow
    // from 8. Write-only properties are listed although they cannot be read.
    PointerArray names;
    dialog.EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 9);
    EXPECT_STREQ(L"KestDialogTitle", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"KestDialogContentWidth", static_cast<const wchar_t*>(names.At(7)));
    EXPECT_STREQ(L"CanResize", static_cast<const wchar_t*>(names.At(8)));
}

TEST_F(KestDialogTest, MissingPartsMakeThePropertiesDoNothing)
{
    const std::wstring bare =
        WriteDocument(folder_, L"bare.xml", "<VerticalPanel Id='bare'><Text Id='other'/></VerticalPanel>");
    const std::wstring missing = L"file:" + folder_.Path() + L"\\missing.xml";
    // The first frame loads but has none of the named parts. The second cannot be loaded at all,
    // which leaves the dialog without children but still usable.
    for (const std::wstring& frame : {bare, missing}) {
        KestDialog dialog(nullptr, frame.c_str());
        EXPECT_EQ(frame == bare ? 1 : 0, dialog.GetChildCount());
        // The text 12 suits the width properties as well as the others, so a result of no error
        // says something about the missing part and not about the value.
        for (const wchar_t* name : {L"KestDialogTitle", L"KestDialogIconId", L"KestDialogCobrandIconId",
                 L"KestDialogCobrandLinkId", L"KestDialogCobrandTarget", L"KestDialogContentMinWidth",
                 L"KestDialogContentMaxWidth", L"KestDialogContentWidth"})
            EXPECT_EQ(kErrorNone, dialog.SetProperty(name, L"12")) << std::wstring(name);
        // The frame has one Text under another Id. It must stay empty, which shows that a title
        // without its part is not given to some other text element.
        if (frame == bare) {
            EXPECT_EQ(L"", PropertyOf(dialog.FindById(L"other"), L"Text"));
        }
    }

    // A title part that takes no text, and a link part that is no link, are
    // left alone.
    const std::wstring wrongKinds = WriteDocument(folder_, L"wrong.xml",
        "<VerticalPanel><Container Id='DialogTitle'/><Text Id='DialogCobrandLink' Visible='false'/>"
        "<Text Id='DialogIcon'/></VerticalPanel>");
    // Here the Ids are found but the elements are of other types. The calls still report success,
    // yet the hidden element stays hidden and the text in the icon's place stays empty.
    KestDialog dialog(nullptr, wrongKinds.c_str());
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogTitle", L"Welcome"));
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogCobrandTarget", L"x"));
    EXPECT_FALSE(dialog.FindById(L"DialogCobrandLink")->GetVisible());
    EXPECT_EQ(kErrorNone, dialog.SetProperty(L"KestDialogIconId", L"file:icon.png"));
    EXPECT_EQ(L"", PropertyOf(dialog.FindById(L"DialogIcon"), L"Text"));
}

// A dialog given the Id of one of its parts, on the content document's root
// or on the frame's, behaves as the same dialog with another Id: its parts
// are inside it, never the dialog itself.
TEST_F(KestDialogTest, APartsIdOnTheDialogItselfChangesNothing)
{
    // These are the same parts in every case but the last, so a difference between two trees can
    // come only from where the dialog's Id was written.
    const std::string parts = "<VerticalPanel Id='frame'>"
                              "  <Text Id='DialogTitle'/>"
                              "  <Image Id='DialogIcon'/>"
                              "  <Image Id='DialogCobrandIcon'/>"
                              "  <HyperLink Id='DialogCobrandLink' Visible='false'/>"
                              "  <Container Id='DialogContent'/>"
                              "  <HorizontalPanel Id='DialogButtons'/>"
                              "</VerticalPanel>";
    const std::string settings = " KestDialogTitle='Welcome' KestDialogIconId='file:icon.png'"
                                 " KestDialogCobrandIconId='file:brand.png' KestDialogCobrandLinkId='file:link.png'"
                                 " KestDialogCobrandTarget='http://example.invalid/' KestDialogContentWidth='120'";
    const std::string children = "<VerticalPanel Id='page'/><Button Id='ok' Text='OK'/><Button Id='no' Text='No'/>";
    // Each case writes the placeholder in just one of its two documents, either at the root of the
    // content or at the root of the frame.
    struct Case {
        const char* where;
        std::string frame;    // %ID% is the dialog's Id
        std::string content;  // the same
    };
    const Case cases[] = {
        {"content root", parts, "<KestDialog Id='%ID%'" + settings + ">" + children + "</KestDialog>"},
        {"Window frame root", "<Window Id='%ID%'>" + parts + "</Window>",
            "<KestDialog" + settings + ">" + children + "</KestDialog>"},
        {"KestDialog frame root", "<KestDialog Id='%ID%'>" + parts + "</KestDialog>",
            "<KestDialog" + settings + ">" + children + "</KestDialog>"},
        // No parts at all: the dialog is a plain window with one child.
        {"empty frame root", "<Window Id='%ID%'/>", "<KestDialog><VerticalPanel Id='page'/></KestDialog>"},
    };
    // Builds one dialog and describes its tree as text. The frame goes in through the constructor
    // and the content through LoadMarkup, so that the result of the load can be handed back as
    // well. Both files are written again on each call under the same names, so a dialog must be
    // finished before the next call.
    const auto load = [&](const Case& c, const std::string& id, bool& loaded) {
        const std::wstring frame = WriteDocument(folder_, L"idframe.xml", tesk_test::WithDialogId(c.frame, id));
        const std::wstring content = WriteDocument(folder_, L"idcontent.xml", tesk_test::WithDialogId(c.content, id));
        KestDialog dialog(nullptr, frame.c_str());
        loaded = dialog.LoadMarkup(content.c_str());
        return DescribeDialogTree(&dialog);
    };
    for (const Case& c : cases) {
        // The dialog with a harmless Id is the reference for its case. Each of the six part Ids
        // must then give the same tree and the same load result, which works because the
        // description leaves out the dialog's own Id.
        bool loadedRenamed = false;
        const std::wstring renamed = load(c, "Renamed", loadedRenamed);
        for (const char* id :
            {"DialogContent", "DialogButtons", "DialogTitle", "DialogIcon", "DialogCobrandIcon", "DialogCobrandLink"}) {
            bool loaded = false;
            EXPECT_EQ(renamed, load(c, id, loaded)) << c.where << ", Id " << id;
            EXPECT_EQ(loadedRenamed, loaded) << c.where << ", Id " << id;
        }
    }

    // The renamed dialogs are the plain ones: the parts took everything.
    bool loaded = false;
    // Comparing trees alone would also pass if every dialog were equally empty. These checks pin
    // down the content of the reference: title set, width 120 in both bounds, page in the content
    // part and both buttons in the row.
    const std::wstring described = load(cases[0], "Renamed", loaded);
    EXPECT_TRUE(loaded);
    EXPECT_NE(std::wstring::npos, described.find(L"Text#DialogTitle Text=Welcome")) << described;
    EXPECT_NE(
        std::wstring::npos, described.find(L"Container#DialogContent MinWidth=120 MaxWidth=120 {VerticalPanel#page}"))
        << described;
    EXPECT_NE(std::wstring::npos, described.find(L"HorizontalPanel#DialogButtons {Button#ok Text=OK, Button#no"))
        << described;
    // Without any parts the page becomes the direct child of the dialog, and no frame element
    // stands between them.
    EXPECT_EQ(L"KestDialog {VerticalPanel#page}", load(cases[3], "Renamed", loaded));
}

TEST_F(KestDialogTest, ModalDialogEndsWithTheCodeOfItsCommand)
{
    // The codes equal the command ids, as with the standard Windows button ids. The close box has
    // no id of its own and ends the dialog as Cancel does, with 2.
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        int32_t result;
    };
    const Case cases[] = {
        {"Ok", WM_COMMAND, 1, 1},
        {"Yes", WM_COMMAND, 6, 6},
        {"No", WM_COMMAND, 7, 7},
        {"Cancel", WM_COMMAND, 2, 2},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, 2},
    };
    const std::wstring content = WriteDocument(folder_, L"content.xml",
        "<KestDialog KestDialogTitle='Remove the printer?'>"
        "  <VerticalPanel MinWidth='120' MinHeight='40'/>"
        "  <Button Text='Yes'/><Button Text='No'/>"
        "</KestDialog>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationDialog dialog(content.c_str(), frame_.c_str());
        // The window has to exist before ShowModal, since the messages are posted to its handle in
        // advance. They wait in the thread's queue until the modal loop takes them out, in the
        // order they were posted.
        ASSERT_TRUE(dialog.CreateHiddenWindow(nullptr));
        const HWND window = dialog.GetWindow();
        // A command that closes nothing goes first and leaves the loop running.
        PostMessageW(window, WM_COMMAND, 50, 0);
        PostMessageW(window, c.message, c.wParam, 0);
        // Command 50 is taken first. If it ended the loop, the result would not be the code of the
        // case.
        EXPECT_EQ(c.result, dialog.ShowModal(nullptr));
        // The window is destroyed by the time ShowModal returns, but the dialog object lives on
        // and still gives its result code.
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(c.result, dialog.GetResultCode());
    }
}
}  // namespace
}  // namespace tesk
