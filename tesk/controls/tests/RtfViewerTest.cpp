/*
 * Drives a viewer element built on a rich edit control in real windows and reads the results back
 * with window messages. Documents are written as RTF text into a temporary folder, named by a
 * "file:" id and handed to the viewer; the control's text, bold ranges and style bits then show
 * what was loaded. The order of setting the document and creating the window matters: one test
 * sets it first, so creation has to load it, while others change it on a live control or move the
 * viewer to a second window.
 */
#include "tesk/controls/hosted/RtfViewer.h"

#include "tesk/controls/tests/HostedControlFixture.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <algorithm>
#include <memory>
#include <string>

namespace tesk {
namespace {

using tesk_test::HostedControlTest;
using tesk_test::PumpMessages;
using tesk_test::RecordingPanel;
using tesk_test::TestFrameWindow;

// Asks for the precise character count first, then fetches the text as UTF-16 into a buffer one
// character longer, because the control also writes a terminating null. The final resize drops
// that null, so an empty control gives an empty string.
std::wstring ControlText(HWND control)
{
    GETTEXTLENGTHEX lengthQuery = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    const LRESULT length = SendMessageW(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthQuery), 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GETTEXTEX query = {};
    // EM_GETTEXTEX takes the buffer size in bytes, unlike the length query above, which answers in
    // characters.
    query.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    query.flags = GT_DEFAULT;
    query.codepage = 1200;
    const LRESULT copied =
        SendMessageW(control, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(copied));
    return text;
}

// The character effects of the characters [start, end).
DWORD EffectsOf(HWND control, LONG start, LONG end)
{
    CHARRANGE range = {start, end};
    // The format can be asked only for the selection, so this call moves the control's selection
    // and leaves it there.
    SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    SendMessageW(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // Rich edit clears the mask bit when the range mixes bold and plain text. That case returns
    // 0xFFFFFFFF, which equals neither 0 (plain throughout) nor CFE_BOLD (bold throughout).
    return (format.dwMask & CFM_BOLD) ? (format.dwEffects & CFE_BOLD) : 0xFFFFFFFF;
}

class RtfViewerTest : public HostedControlTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; without a folder the test stops here, since no
        // document could be written.
        HostedControlTest::SetUp();
        ASSERT_TRUE(folder_.Created());
    }

    // The resource id of a file written into the test's folder.
    std::wstring WriteDocument(const std::wstring& name, const std::string& rtf)
    {
        return L"file:" + folder_.Write(name, rtf);
    }

    // Puts the viewer in a fresh panel, gives it a minimum size and only then creates the window,
    // so whatever was set on the viewer before the call is applied during creation. The checks
    // here are EXPECT because an ASSERT cannot be used in a function that returns a value.
    RtfViewer* CreateViewerWindow(RtfViewer* viewer)
    {
        panel_ = new RecordingPanel;
        EXPECT_EQ(kErrorNone, panel_->AddChild(viewer));
        viewer->SetMinWidth(Dimension(150));
        viewer->SetMinHeight(Dimension(80));
        CreateWindowWith(panel_);
        return viewer;
    }

    testsupport::TempFolder folder_ {L"rtfviewer"};
    // Null until CreateViewerWindow runs; kept so that a test can take the viewer out of its first
    // window again.
    RecordingPanel* panel_ = nullptr;
};

TEST_F(RtfViewerTest, IsRegisteredWithItsOneOwnPropertyAndAReadOnlyRichEditStyle)
{
    ElementFactory create = GetElementFactory(L"RtfViewer");
    ASSERT_NE(nullptr, create);
    std::unique_ptr<Element> element(create());
    ASSERT_NE(nullptr, element);
    EXPECT_STREQ(L"RtfViewer", element->GetTypeName());
    EXPECT_EQ(RtfViewer::GetClassTypeId(), element->GetTypeId());
    EXPECT_NE(nullptr, element->QueryType(HwndControl::GetClassTypeId()));

    PointerArray names;
    element->EnumPropertyNames(names);
    // The names are read by index below, so the count is checked first. BorderColor following
    // directly after RtfFile shows that the viewer adds one name ahead of the inherited ones.
    ASSERT_GT(names.GetCount(), 2);
    EXPECT_STREQ(L"RtfFile", static_cast<const wchar_t*>(names.At(0)));
    EXPECT_STREQ(L"BorderColor", static_cast<const wchar_t*>(names.At(1)));

    // No window exists yet, and a document that cannot be found is still accepted and read back
    // unchanged.
    EXPECT_EQ(kErrorNone, element->SetProperty(L"RtfFile", L"file:missing.rtf"));
    WideString value;
    ASSERT_TRUE(element->GetProperty(L"RtfFile", value));
    EXPECT_STREQ(L"file:missing.rtf", value.CStr());

    // The unique_ptr gives the element up here, because the panel takes it as a child.
    auto* viewer = CreateViewerWindow(static_cast<RtfViewer*>(element.release()));
    const HWND control = viewer->GetControlWindow();
    ASSERT_NE(nullptr, control);
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    EXPECT_STREQ(L"RichEdit20W", className);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // The control takes WS_VSCROLL away while its text fits.
    const LONG_PTR wanted = ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
    EXPECT_EQ(wanted, style & wanted);
}

TEST_F(RtfViewerTest, ADocumentSetBeforeTheWindowIsLoadedAsRichTextWhenTheControlIsCreated)
{
    auto* viewer = new RtfViewer;
    const std::wstring id = WriteDocument(L"a.rtf", "{\\rtf1\\ansi Plain {\\b bold} end}");
    ASSERT_EQ(kErrorNone, viewer->SetRtfFile(id.c_str()));
    CreateViewerWindow(viewer);
    const HWND control = viewer->GetControlWindow();
    ASSERT_NE(nullptr, control);

    EXPECT_EQ(L"Plain bold end", ControlText(control));
    // "Plain" covers 0 to 5, the space is 5, and "bold" covers 6 to 10. The space after a control
    // word such as \b only ends it and is not text, which keeps these offsets right.
    EXPECT_EQ(0u, EffectsOf(control, 0, 5));
    EXPECT_EQ(static_cast<DWORD>(CFE_BOLD), EffectsOf(control, 6, 10));
}

TEST_F(RtfViewerTest, TheSameTextDoesNotReloadAndAMissingDocumentLeavesTheViewerEmpty)
{
    auto* viewer = CreateViewerWindow(new RtfViewer);
    const HWND control = viewer->GetControlWindow();
    ASSERT_NE(nullptr, control);
    const std::wstring first = WriteDocument(L"first.rtf", "{\\rtf1 First}");
    ASSERT_EQ(kErrorNone, viewer->SetRtfFile(first.c_str()));
    EXPECT_EQ(L"First", ControlText(control));

    // A reload would bring "First" back.
    SetWindowTextW(control, L"typed over");
    ASSERT_EQ(kErrorNone, viewer->SetRtfFile(first.c_str()));
    EXPECT_EQ(L"typed over", ControlText(control));

    // The comparison is exact: another case of the same path loads again.
    std::wstring upper = first;
    // Five from the end of "first.rtf" is the "t" before the dot. Windows file names ignore case,
    // so the changed id still opens the same file.
    upper[upper.size() - 5] = L'T';
    ASSERT_EQ(kErrorNone, viewer->SetRtfFile(upper.c_str()));
    EXPECT_EQ(L"First", ControlText(control));

    // A missing file, an empty id and a missing resource are treated alike: the call succeeds, the
    // old content goes and the id is stored as given. The text is refilled in each round so that
    // an empty control proves a clearing.
    for (const wchar_t* id : {L"file:no such file.rtf", L"", L"#NoSuchResource"}) {
        SCOPED_TRACE(testing::Message() << "RtfFile=" << id);
        SetWindowTextW(control, L"old content");
        EXPECT_EQ(kErrorNone, viewer->SetRtfFile(id));
        EXPECT_EQ(L"", ControlText(control));
        WideString value;
        ASSERT_TRUE(viewer->GetProperty(L"RtfFile", value));
        EXPECT_STREQ(id, value.CStr());
    }
}

TEST_F(RtfViewerTest, ADocumentLongerThanTheDefaultLimitIsShownWholeWithItsScrollBar)
{
    // Lines rather than one long word: the control wraps a word slowly.
    const size_t lines = 500;
    const std::string line(79, 'x');
    std::string rtf = "{\\rtf1 ";
    for (size_t i = 0; i < lines; ++i)
        rtf += line + "\\par ";
    rtf += "}";
    auto* viewer = CreateViewerWindow(new RtfViewer);
    const std::wstring id = WriteDocument(L"long.rtf", rtf);
    ASSERT_EQ(kErrorNone, viewer->SetRtfFile(id.c_str()));
    const HWND control = viewer->GetControlWindow();
    const std::wstring text = ControlText(control);
    EXPECT_GT(text.size(), 32767u);
    // Counting only the x characters leaves the paragraph marks out: 500 lines of 79 make 39500,
    // beyond the 32767 checked above, so a cut at that limit would show as a smaller count.
    EXPECT_EQ(lines * line.size(), static_cast<size_t>(std::count(text.begin(), text.end(), L'x')));
    EXPECT_NE(0, GetWindowLongPtrW(control, GWL_STYLE) & WS_VSCROLL);
    // Windows cuts RTF streamed in at the limit (Wine does not): it was raised first.
    EXPECT_EQ(0x7FFFFFFF, SendMessageW(control, EM_GETLIMITTEXT, 0, 0));
}

TEST_F(RtfViewerTest, MovingToAnotherWindowLoadsTheDocumentIntoTheNewControl)
{
    auto* viewer = CreateViewerWindow(new RtfViewer);
    const std::wstring id = WriteDocument(L"moved.rtf", "{\\rtf1 Moved}");
    ASSERT_EQ(kErrorNone, viewer->SetRtfFile(id.c_str()));
    const HWND firstControl = viewer->GetControlWindow();
    // This text differs from the document, so finding "Moved" later proves a new load and not a
    // copy of the old control's text.
    SetWindowTextW(firstControl, L"changed in the first control");

    // The viewer must leave its first parent before the second window can adopt it; the same
    // object is used throughout, only its control changes.
    ASSERT_EQ(viewer, panel_->RemoveChild(0));
    TestFrameWindow other(Rect(20, 20, 220, 140));
    ASSERT_EQ(kErrorNone, other.AddChild(viewer));
    ASSERT_TRUE(other.Create());
    other.RequestLayout();
    PumpMessages();

    const HWND secondControl = viewer->GetControlWindow();
    ASSERT_NE(nullptr, secondControl);
    // Comparing the root windows shows that the control now lives under the second frame.
    EXPECT_EQ(GetAncestor(other.GetWindow(), GA_ROOT), GetAncestor(secondControl, GA_ROOT));
    EXPECT_EQ(L"Moved", ControlText(secondControl));
}

TEST_F(RtfViewerTest, RightToLeftPutsTheScrollBarOnTheLeftInsteadOfMirroringTheText)
{
    auto* viewer = CreateViewerWindow(new RtfViewer);
    const HWND control = viewer->GetControlWindow();
    ASSERT_NE(nullptr, control);
    ASSERT_EQ(kErrorNone, viewer->SetProperty(L"LayoutDirection", L"RightToLeft"));
    LONG_PTR extended = GetWindowLongPtrW(control, GWL_EXSTYLE);
    EXPECT_NE(0, extended & WS_EX_LEFTSCROLLBAR);
    EXPECT_EQ(0, extended & WS_EX_LAYOUTRTL);
    // The same control handle is queried before and after, so the direction has to change on the
    // living control and not by making a new one.
    ASSERT_EQ(kErrorNone, viewer->SetProperty(L"LayoutDirection", L"LeftToRight"));
    extended = GetWindowLongPtrW(control, GWL_EXSTYLE);
    EXPECT_EQ(0, extended & WS_EX_LEFTSCROLLBAR);
}

}  // namespace
}  // namespace tesk
