#include "tesk/controls/buttons/Button.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/graphics/IconHandle.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestImages.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::kControlWindowPlacement;
using tesk_test::PumpMessages;

// Adds typed creation of buttons to the shared controls fixture. The window, the root, the
// journals and the input helpers come from the base.
class ButtonTest : public tesk_test::ControlsTest {
protected:
    // Creates the element by its class name, as markup would name it, and narrows it with
    // AsButton. The checks are EXPECT because an ASSERT returns without a value and so cannot be
    // used in a function that returns a pointer. A failure therefore yields null to the caller,
    // which the tests dereference without another check.
    Button* AddButton(const wchar_t* id, const wchar_t* text, Element* parent = nullptr)
    {
        Element* element = Add(L"Button", id, parent);
        Button* button = element ? element->AsButton() : nullptr;
        EXPECT_NE(nullptr, button);
        if (button) {
            EXPECT_EQ(kErrorNone, button->SetProperty(L"Text", text));
        }
        return button;
    }
};

// Replaces the system's icon loader to play a system without a shield icon. The output is cleared
// as well as the call failing, so a caller that looks at either one sees that there is no icon.
HRESULT WINAPI LoadNoIcon(HINSTANCE, PCWSTR, int, int, HICON* icon)
{
    *icon = nullptr;
    return E_FAIL;
}

// Replaces the system's icon loader with one that succeeds. LoadIconW with a null instance returns
// a shared icon that must not be destroyed, so a copy is handed out which the receiver can own. If
// the copy fails, the result is a failure with a null icon.
HRESULT WINAPI LoadSomeIcon(HINSTANCE, PCWSTR, int, int, HICON* icon)
{
    *icon = CopyIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    return *icon ? S_OK : E_FAIL;
}

// The vocabulary of the click table: each value is turned into one input message or focus change
// by the switch in the test below. The steps carry no coordinates; the loop keeps track of where
// the pointer is.
enum class Step {
    Press,
    DoubleClick,
    MoveOut,
    MoveBack,
    Release,
    RightPress,
    RightRelease,
    SpaceDown,
    SpaceUp,
    FocusAway,
    AccessKey,
};

// Runs short input scripts against an enabled and a disabled button and compares the root's
// journal after each. A click shows up as "Clicked" with the id, and a mouse press the button did
// not take shows up as "ButtonDown" with the button's number, so an empty journal proves that
// neither happened.
TEST_F(ButtonTest, ClickRulesOfMouseSpaceAndAccessKey)
{
    Button* ok = AddButton(L"ok", L"&OK");
    Button* other = AddButton(L"other", L"Other");
    Button* off = AddButton(L"off", L"O&ff");
    ASSERT_EQ(kErrorNone, off->SetDisabled(true));
    ShowWindow();
    // The scripts press 3 pixels below the button's top edge, so the button must be tall enough
    // for that point to lie well inside it.
    ASSERT_GT(ok->GetBounds().Height(), 8);

    // One script: the button it aims at, the steps in order, and the complete journal expected
    // afterwards. An empty journal is an expectation too, not a missing one.
    struct Case {
        const char* what;
        Button* target;
        std::vector<Step> steps;
        std::vector<std::string> journal;
    };
    // The table holds the button pointers, so it can only be built after the buttons exist. In the
    // case with Space held, the single entry proves two things: the mouse press did not bubble as
    // "ButtonDown 1", and its release did not add a second click to the one from Space.
    const Case cases[] = {
        {"press and release over it", ok, {Step::Press, Step::Release}, {"Clicked ok"}},
        {"press, move out, release", ok, {Step::Press, Step::MoveOut, Step::Release}, {}},
        {"press, move out, move back, release", ok, {Step::Press, Step::MoveOut, Step::MoveBack, Step::Release},
            {"Clicked ok"}},
        {"a double click presses like a press", ok, {Step::DoubleClick, Step::Release}, {"Clicked ok"}},
        {"the right button bubbles and clicks nothing", ok, {Step::RightPress, Step::RightRelease}, {"ButtonDown 2"}},
        {"Space down and up", ok, {Step::SpaceDown, Step::SpaceUp}, {"Clicked ok"}},
        {"losing the focus between Space down and up", ok, {Step::SpaceDown, Step::FocusAway, Step::SpaceUp}, {}},
        {"a left press while Space is held is swallowed", ok,
            {Step::SpaceDown, Step::Press, Step::Release, Step::SpaceUp}, {"Clicked ok"}},
        {"the access key", ok, {Step::AccessKey}, {"Clicked ok"}},
        {"a disabled button: press bubbles", off, {Step::Press, Step::Release}, {"ButtonDown 1"}},
        {"a disabled button: no access key", off, {Step::AccessKey}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state: focus on the other button and pointer outside. The
        // journal is cleared after these two steps so that nothing they cause counts towards the
        // case.
        other->SetFocus();
        Mouse(WM_MOUSEMOVE, OutsidePoint());
        root_->journal.clear();
        const POINT over = ScreenPoint(c.target, c.target->GetBounds().Width() / 2, 3);
        // Holds the last pointer position, because a release happens wherever the pointer was
        // left. In press, move out, release, the button-up is sent at the outside point, which is
        // why no click is expected; after a move back it is sent over the button again.
        POINT cursor = over;
        for (Step step : c.steps) {
            switch (step) {
            case Step::Press:
                Mouse(WM_LBUTTONDOWN, cursor = over);
                break;
            case Step::DoubleClick:
                Mouse(WM_LBUTTONDBLCLK, cursor = over);
                break;
            case Step::MoveOut:
                Mouse(WM_MOUSEMOVE, cursor = OutsidePoint());
                break;
            case Step::MoveBack:
                Mouse(WM_MOUSEMOVE, cursor = over);
                break;
            case Step::Release:
                Mouse(WM_LBUTTONUP, cursor);
                break;
            case Step::RightPress:
                Mouse(WM_RBUTTONDOWN, cursor = over);
                break;
            case Step::RightRelease:
                Mouse(WM_RBUTTONUP, cursor);
                break;
            case Step::SpaceDown:
                // Key messages are sent to whatever has the focus, and the reset above left it on
                // the other button. The pointer is still outside at this point, so the checks
                // below show that a Space press counts as pushed without the mouse being over the
                // button.
                c.target->SetFocus();
                Key(WM_KEYDOWN, VK_SPACE);
                EXPECT_TRUE(c.target->IsPressed());
                EXPECT_TRUE(c.target->IsPushed()) << "Space pushes wherever the mouse is";
                break;
            case Step::SpaceUp:
                Key(WM_KEYUP, VK_SPACE);
                break;
            case Step::FocusAway:
                // Losing the focus must cancel the Space press at once, not when the key comes up.
                // The later SpaceUp then finds nothing to complete.
                other->SetFocus();
                EXPECT_FALSE(c.target->IsPressed());
                break;
            case Step::AccessKey:
                // The characters are the ones marked in the captions: 'o' from "&OK" and 'f' from
                // "O&ff". They are lower case, so the match with the capital O also shows that
                // case does not matter.
                PreTranslate(WM_CHAR, c.target == ok ? 'o' : 'f');
                break;
            }
        }
        // Compares the whole journal, so an extra or repeated entry fails as much as a missing
        // one. The two checks after it make sure no press or capture leaks into the next case.
        EXPECT_EQ(c.journal, root_->journal);
        EXPECT_FALSE(c.target->IsPressed()) << "every case ends released";
        EXPECT_EQ(nullptr, GetCaptureElement());
    }
    // The access key also moved the focus to the button.
    other->SetFocus();
    PreTranslate(WM_CHAR, 'o');
    EXPECT_EQ(ok, GetFocusElement());
}

// Separates two states: IsPressed lasts from the button-down until the press ends, while IsPushed
// also needs the pointer to be over the button during a mouse press. The press also takes capture
// and focus, and capture is what keeps the press alive when the pointer leaves.
TEST_F(ButtonTest, PressedStateAndHotStateFollowTheMouse)
{
    Button* ok = AddButton(L"ok", L"OK");
    ShowWindow();
    const POINT over = ScreenPoint(ok);
    Mouse(WM_MOUSEMOVE, over);
    EXPECT_TRUE(ok->IsHot());
    Mouse(WM_LBUTTONDOWN, over);
    EXPECT_TRUE(ok->IsPressed());
    EXPECT_TRUE(ok->IsPushed());
    EXPECT_TRUE(ok->GetAccessibleState() & STATE_SYSTEM_PRESSED);
    EXPECT_EQ(ok, GetCaptureElement());
    EXPECT_EQ(ok, GetFocusElement());
    Mouse(WM_MOUSEMOVE, OutsidePoint());
    EXPECT_TRUE(ok->IsPressed());
    EXPECT_FALSE(ok->IsPushed()) << "pressed, but the pointer is elsewhere";
    // Hiding the button releases the capture and with it the press.
    ASSERT_EQ(kErrorNone, ok->SetVisible(false));
    EXPECT_FALSE(ok->IsPressed());
    EXPECT_EQ(nullptr, GetCaptureElement());
    // The button-up arrives after the press was already cancelled by hiding, so it must not be
    // turned into a click.
    Mouse(WM_LBUTTONUP, OutsidePoint());
    EXPECT_TRUE(root_->journal.empty());
}

// Follows the one default button through claims, focus changes, disabling and hiding. The steps
// build on each other, so moving or removing one changes what the later ones expect. Creation
// order matters as well, since the fallback looks for the nearest claimant before the button that
// lost the focus: z, a, b inside a panel, c, the plain panel, then d.
TEST_F(ButtonTest, DefaultButtonArbitrationAcrossTheTree)
{
    Button* z = AddButton(L"z", L"Z");
    Button* a = AddButton(L"a", L"A");
    Element* panel = Add(L"VerticalPanel", L"panel");
    Button* b = AddButton(L"b", L"B", panel);
    Button* c = AddButton(L"c", L"C");
    Element* plain = Add(L"VerticalPanel", L"plain");
    // A tab stop that is not a button can take the focus away from a button without becoming the
    // default itself.
    ASSERT_EQ(kErrorNone, plain->SetIsTabStop(true));
    Button* d = AddButton(L"d", L"D");
    ShowWindow();
    // Joins the ids of all buttons that currently call themselves the default. A result of one
    // letter therefore also proves that no second button does, and an empty string that there is
    // none.
    auto defaults = [&] {
        std::string names;
        for (Button* button : {z, a, b, c, d}) {
            if (button->IsCurrentDefault())
                names += tesk_test::Narrow(button->GetId());
        }
        return names;
    };

    EXPECT_EQ("", defaults());
    ASSERT_EQ(kErrorNone, a->SetProperty(L"IsDefaultButton", L"true"));
    EXPECT_EQ("a", defaults());
    EXPECT_TRUE(a->GetAccessibleState() & STATE_SYSTEM_DEFAULT);
    ASSERT_EQ(kErrorNone, b->SetProperty(L"IsDefaultButton", L"true"));
    EXPECT_EQ("b", defaults()) << "the last to claim takes it from one without the focus";
    EXPECT_FALSE(a->GetAccessibleState() & STATE_SYSTEM_DEFAULT);

    c->SetFocus();
    EXPECT_EQ("c", defaults()) << "a focused button is the default";
    plain->SetFocus();
    EXPECT_EQ("b", defaults()) << "back to the nearest IsDefaultButton before it";
    // Both a and b claim the default here. When the focus moves from z to the plain panel, a wins
    // although b is closer to the panel, so the search starts at the button that lost the focus
    // and not at the element that gained it.
    z->SetFocus();
    EXPECT_EQ("z", defaults());
    plain->SetFocus();
    EXPECT_EQ("a", defaults()) << "none before z: the first one after it";

    // Enter presses the current default.
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(std::vector<std::string>({"Clicked a"}), root_->journal);

    ASSERT_EQ(kErrorNone, a->SetDisabled(true));
    EXPECT_EQ("b", defaults()) << "disabling the default passes it on";
    // The claim property survives being disabled, so a takes the default back from b, which does
    // not have the focus and cannot hold on to it.
    ASSERT_EQ(kErrorNone, a->SetDisabled(false));
    EXPECT_EQ("a", defaults()) << "enabled again, it claims again";

    a->SetFocus();
    ASSERT_EQ(kErrorNone, c->SetProperty(L"IsDefaultButton", L"true"));
    EXPECT_EQ("a", defaults()) << "a focused default blocks the claim";

    ASSERT_EQ(kErrorNone, d->SetDisabled(true));
    ASSERT_EQ(kErrorNone, d->SetProperty(L"IsDefaultButton", L"true"));
    EXPECT_EQ("a", defaults()) << "a disabled button never claims";

    // Takes the focus off a button first, since a focused button would be the default whatever the
    // properties say. Then b and c are ruled out before a gives up its claim, and d is still
    // disabled, so no candidate remains.
    plain->SetFocus();
    ASSERT_EQ(kErrorNone, b->SetCollapsed(true));
    ASSERT_EQ(kErrorNone, c->SetVisible(false));
    ASSERT_EQ(kErrorNone, a->SetProperty(L"IsDefaultButton", L"false"));
    EXPECT_EQ("", defaults()) << "the other claimants are collapsed, hidden or disabled";
    root_->journal.clear();
    // Enter is reported as handled even though nothing is clicked.
    EXPECT_TRUE(PreTranslate(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(root_->journal.empty()) << "Enter finds no default";
}

// Checks that a KnownButton value redirects the click: the window gets a menu command with a fixed
// number and the root gets no "Clicked" entry. With None it is the other way round.
TEST_F(ButtonTest, KnownButtonsSendTheirCommandToTheWindow)
{
    Button* button = AddButton(L"known", L"Known");
    ShowWindow();
    // Both journals are expected in full, so a click delivered to both places would fail the case.
    struct Case {
        const wchar_t* name;
        std::vector<std::string> windowJournal;
        std::vector<std::string> rootJournal;
    };
    const Case cases[] = {
        {L"None", {}, {"Clicked known"}},
        {L"Ok", {"MenuCommand 1"}, {}},
        {L"Cancel", {"MenuCommand 2"}, {}},
        {L"Yes", {"MenuCommand 6"}, {}},
        {L"No", {"MenuCommand 7"}, {}},
        {L"Next", {"MenuCommand 50"}, {}},
        {L"Back", {"MenuCommand 51"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tesk_test::Narrow(c.name));
        ASSERT_EQ(kErrorNone, button->SetProperty(L"KnownButton", c.name));
        window_->journal.clear();
        root_->journal.clear();
        button->SetFocus();
        Key(WM_KEYDOWN, VK_SPACE);
        Key(WM_KEYUP, VK_SPACE);
        EXPECT_EQ(c.windowJournal, window_->journal);
        EXPECT_EQ(c.rootJournal, root_->journal);
    }
    // Value names are case sensitive, and a refused value leaves the old one in place. Back is
    // expected because it is the last row of the table, so a new last row would change this check.
    EXPECT_EQ(kErrorInvalidValue, button->SetProperty(L"KnownButton", L"cancel"));
    EXPECT_EQ(kKnownButtonBack, button->GetKnownButton());

    // A disabled button ignores a click, and a process hook may take it first.
    ASSERT_EQ(kErrorNone, button->SetProperty(L"KnownButton", L"None"));
    root_->journal.clear();
    // A hook that returns true consumes the click, so no entry appears. It is set for the whole
    // process and must be taken out again, both for other tests and so that the next OnClick tests
    // the disabled state and not the hook.
    Button::SetClickHook([](Button*) { return true; });
    button->OnClick();
    Button::SetClickHook(nullptr);
    ASSERT_EQ(kErrorNone, button->SetDisabled(true));
    button->OnClick();
    EXPECT_TRUE(root_->journal.empty());
}

// Checks the button's own property table: the order of the names, the default texts, and that each
// value reads back as written. The cases share one button, so the values set in the loop stay in
// force for the checks after it.
TEST_F(ButtonTest, PropertiesRoundTripAndRefuseBadValues)
{
    Button* button = AddButton(L"props", L"");
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* value;
    };
    // The rows are in the order in which the button enumerates its properties, and the name loop
    // compares them by position. A property added to the button needs a row at the same place here
    // and a higher count in the checks below.
    const Case cases[] = {
        {L"KnownButton", L"None", L"Next"},
        {L"IsDefaultButton", L"false", L"true"},
        {L"HideBackground", L"false", L"true"},
        {L"BackgroundImageId", L"", L"*Face"},
        {L"Target", L"", L"http://example.invalid/"},
        {L"HasShield", L"false", L"true"},
        {L"Text", L"", L"&Save"},
        {L"WordWrap", L"true", L"false"},
        {L"InnerPaddingLeft", L"9", L"1"},
        {L"InnerPaddingTop", L"5", L"2"},
        {L"InnerPaddingRight", L"9", L"3"},
        {L"InnerPaddingBottom", L"5", L"4"},
        {L"FocusRectInset", L"3", L"6"},
        {L"PushedTextOffset", L"0", L"2"},
        {L"HideText", L"false", L"true"},
        {L"HideFocusRect", L"false", L"true"},
    };
    PointerArray names;
    button->EnumPropertyNames(names);
    // More than 16 names are required because the inherited Element properties follow the button's
    // own.
    ASSERT_GT(names.GetCount(), 16);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_STREQ(cases[i].name, static_cast<const wchar_t*>(names.At(i))) << i;
    for (const Case& c : cases) {
        SCOPED_TRACE(tesk_test::Narrow(c.name));
        WideString text;
        // The default is read before the value is set, so each row must name a property that no
        // earlier row changes.
        ASSERT_TRUE(button->GetProperty(c.name, text));
        EXPECT_STREQ(c.defaultText, text.CStr());
        ASSERT_EQ(kErrorNone, button->SetProperty(c.name, c.value));
        ASSERT_TRUE(button->GetProperty(c.name, text));
        EXPECT_STREQ(c.value, text.CStr());
    }
    // An unaccepted value and an unknown name give different errors. The third call fails on the
    // lower-case h alone, because its value would be valid, so property names are case sensitive
    // too.
    EXPECT_EQ(kErrorInvalidValue, button->SetProperty(L"HasShield", L"yes"));
    EXPECT_EQ(kErrorInvalidValue, button->SetProperty(L"InnerPaddingLeft", L"-1"));
    EXPECT_EQ(kErrorNoSuchProperty, button->SetProperty(L"hasShield", L"true"));
    EXPECT_EQ(kErrorNone, button->SetProperty(L"PaddingLeft", L"3")) << "Element's rows come last";
    // The text is still "&Save" from the loop, which gives S.
    EXPECT_EQ(L'S', button->GetAccessKey());
    WideString name;
    // A doubled ampersand stands for a literal one and marks no access key, so the search passes
    // over the pair and finds C.
    ASSERT_EQ(kErrorNone, button->SetText(L"Fish && &Chips"));
    button->GetAccessibleName(name);
    EXPECT_STREQ(L"Fish & &Chips", name.CStr());
    EXPECT_EQ(L'C', button->GetAccessKey());
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, button->GetAccessibleRole());
}

// Covers the two kinds of content a button takes, text and a single child element, and who owns
// the child when adding fails or when it is removed.
TEST_F(ButtonTest, ContentChildAndCaptionText)
{
    Button* button = AddButton(L"content", L"Caption");
    EXPECT_EQ(kErrorNone, button->AddText(L"  \r\n\t "));
    EXPECT_STREQ(L"Caption", button->GetText()) << "white space alone leaves the text";
    EXPECT_EQ(kErrorNone, button->AddText(L"Other"));
    EXPECT_STREQ(L"Other", button->GetText());

    Element* first = Add(L"VerticalPanel", L"first", button);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(kErrorNone, first->SetProperty(L"MinWidth", L"10"));
    ASSERT_EQ(kErrorNone, first->SetProperty(L"MinHeight", L"6"));
    // Created directly, since the refusal itself is under test. AddChild does not take ownership
    // when it fails, so the test deletes the element.
    auto* second = new VerticalPanel;
    EXPECT_EQ(kErrorOnlyOneChild, button->AddChild(second));
    delete second;
    EXPECT_EQ(1, button->GetChildCount());
    EXPECT_EQ(first, button->GetChild(0));
    EXPECT_EQ(nullptr, button->GetChild(1));
    ShowWindow();
    EXPECT_EQ(Hwnd(), first->GetHostWindow()) << "the content child shares the host window";
    Rect content;
    // The offsets checked next are the default inner padding, 9 at the left and 5 at the top,
    // counted from the content rectangle.
    button->GetContentRect(content);
    EXPECT_EQ(content.left + 9, first->GetBounds().left) << "inside the inner padding";
    EXPECT_EQ(content.top + 5, first->GetBounds().top);
    const Rect childBounds = first->GetBounds();
    EXPECT_EQ(first, button->HitTest(Point(childBounds.left + 1, childBounds.top + 1))) << "the child's own hit";
    EXPECT_EQ(button, button->HitTest(Point(content.left + 1, content.top + 1))) << "in the inner padding";
    EXPECT_EQ(button, button->AsButtonBase());
    EXPECT_EQ(nullptr, first->AsButtonBase());

    // Removing hands the child back to the caller. It is detached from both its parent and the
    // host window, and the caller has to delete it.
    Element* removed = button->RemoveChild(0);
    ASSERT_EQ(first, removed);
    EXPECT_EQ(nullptr, removed->GetParent());
    EXPECT_EQ(nullptr, removed->GetHostWindow());
    EXPECT_EQ(0, button->GetChildCount());
    delete removed;
}

// Adds one contribution at a time to the same button and checks the desired size after each
// Measure. Earlier settings stay in force, so every expected number includes the padding set
// before it.
TEST_F(ButtonTest, MeasuresInnerPaddingCaptionAndBackgroundStrip)
{
    Button* button = AddButton(L"measure", L"");
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideText", L"true"));
    button->Measure(Size {500, 500});
    // With the text hidden, only the inner padding is left: 9 + 9 = 18 wide and 5 + 5 = 10 high.
    // The outer padding set next adds to that, giving 18 + 2 = 20 and 10 + 3 = 13.
    EXPECT_EQ(18, button->GetDesiredWidth());
    EXPECT_EQ(10, button->GetDesiredHeight());
    ASSERT_EQ(kErrorNone, button->SetProperty(L"PaddingLeft", L"2"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"PaddingBottom", L"3"));
    button->Measure(Size {500, 500});
    EXPECT_EQ(20, button->GetDesiredWidth());
    EXPECT_EQ(13, button->GetDesiredHeight());

    // A five-frame strip 500 pixels wide: each frame is 100 wide.
    tesk_test::PngSpec strip;
    strip.width = 500;
    strip.height = 30;
    strip.colorType = 2;
    // Colour type 2 is plain RGB, so the buffer needs three samples for each pixel: 500 * 30 * 3 =
    // 45000.
    strip.samples.assign(static_cast<size_t>(500) * 30 * 3, 128);
    testsupport::TempFolder folder(L"button");
    ASSERT_TRUE(folder.Created());
    const std::wstring path = folder.Write(L"strip.png", tesk_test::WritePng(strip));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"BackgroundImageId", (L"file:" + path).c_str()));
    button->Measure(Size {500, 500});
    // The frame acts as a minimum and is not added to the inner padding: the larger of 18 and 100,
    // plus 2, is 102, and the larger of 10 and 30, plus 3, is 33.
    EXPECT_EQ(102, button->GetDesiredWidth());
    EXPECT_EQ(33, button->GetDesiredHeight());
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideBackground", L"true"));
    button->Measure(Size {500, 500});
    EXPECT_EQ(20, button->GetDesiredWidth()) << "a hidden background is not measured";

    // A shield takes the small-icon width and 4 pixels, unless the system has
    // no shield icon (before Windows Vista), when it takes nothing.
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HasShield", L"true"));
    SetLoadIconWithScaleDownForTesting(&LoadNoIcon);
    // Needed after each change of the loader, so that the shield icon is fetched again through the
    // new function and not taken from an earlier result.
    ResetShieldIcon();
    button->Measure(Size {500, 500});
    EXPECT_EQ(20, button->GetDesiredWidth()) << "no shield icon: measured as one without";
    SetLoadIconWithScaleDownForTesting(&LoadSomeIcon);
    ResetShieldIcon();
    button->Measure(Size {500, 500});
    // With a small icon of 16 by 16 pixels this gives 20 + 16 + 4 = 40 wide and 16 + 10 + 3 = 29
    // high.
    EXPECT_EQ(20 + GetSystemMetrics(SM_CXSMICON) + 4, button->GetDesiredWidth());
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON) + 10 + 3, button->GetDesiredHeight());
    // The loader is global state, so the system's own is put back and the test icon dropped before
    // other tests run.
    SetLoadIconWithScaleDownForTesting(nullptr);
    ResetShieldIcon();

    // Collapsing overrides everything that still contributes: padding and shield remain set, yet
    // the width is 0.
    ASSERT_EQ(kErrorNone, button->SetCollapsed(true));
    button->Measure(Size {500, 500});
    EXPECT_EQ(0, button->GetDesiredWidth());
}

// Painting: the buttons of one window drawn into a memory DIB of its client area.
class ButtonPaintTest : public ButtonTest {
protected:
    // A focusable element that is no button, so that it takes no default.
    Element* AddFocusHolder()
    {
        Element* holder = Add(L"VerticalPanel", L"holder");
        EXPECT_EQ(kErrorNone, holder->SetIsTabStop(true));
        EXPECT_EQ(kErrorNone, holder->SetProperty(L"MinHeight", L"4"));
        return holder;
    }
    // Starts from a white canvas every time, so a pixel the element leaves alone reads as white
    // and nothing remains from the previous paint.
    void Paint(Element* element, DibCanvas& canvas)
    {
        canvas.Clear(RGB(255, 255, 255));
        element->Paint(canvas.Dc(), nullptr, false);
    }
    // The leftmost and topmost pixel of that colour inside the rectangle; -1 without one.
    static POINT FirstPixel(const DibCanvas& canvas, const Rect& rect, COLORREF color)
    {
        // The two coordinates may come from different pixels. Matches at (7, 2) and (4, 5) give
        // (4, 2): y is fixed by the first match because rows run from the top, while x has to be
        // compared across all rows.
        POINT first = {-1, -1};
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            for (LONG x = rect.left; x < rect.right; ++x) {
                if (canvas.Pixel(x, y) == color) {
                    if (first.x < 0 || x < first.x)
                        first.x = x;
                    if (first.y < 0)
                        first.y = y;
                }
            }
        }
        return first;
    }
};

// The same colours as the TextColor and DisabledTextColor strings set in the test below.
// FirstPixel looks for exact equality, so the constants and the strings must change together.
constexpr COLORREF kCaption = RGB(255, 0, 0);
constexpr COLORREF kDisabledCaption = RGB(0, 0, 255);

// Walks one button through the unthemed look: raised, pushed, focused, default and disabled.
// Positions are measured against the first paint, so that paint has to happen before any state
// changes.
TEST_F(ButtonPaintTest, ClassicFaceInItsStates)
{
    tesk_test::ThemeScope classic(false);
    Button* button = AddButton(L"face", L"WWW");
    Element* other = AddFocusHolder();
    // Large bold letters give strokes thick enough to contain pixels of the pure text colour,
    // which the exact search needs even when glyph edges are smoothed.
    ASSERT_EQ(kErrorNone, button->SetProperty(L"FontSize", L"20"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"FontWeight", L"Bold"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"TextColor", L"#FF0000"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"DisabledTextColor", L"#0000FF"));
    ShowWindow();
    other->SetFocus();
    const Rect r = button->GetBounds();
    ASSERT_GT(r.Width(), 30);
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF darkShadow = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    Paint(button, canvas);
    EXPECT_EQ(highlight, canvas.Pixel(r.left, r.top)) << "raised: light top-left edge";
    EXPECT_EQ(darkShadow, canvas.Pixel(r.right - 1, r.bottom - 1)) << "raised: dark bottom-right edge";
    EXPECT_EQ(face, canvas.Pixel(r.left + 3, r.top + r.Height() / 2));
    const POINT normalCaption = FirstPixel(canvas, r, kCaption);
    ASSERT_GE(normalCaption.x, 0) << "the caption in the text colour";
    EXPECT_LT(FirstPixel(canvas, r, kDisabledCaption).x, 0);

    // Pushed: a sunken edge and the caption one pixel right and down.
    Mouse(WM_LBUTTONDOWN, ScreenPoint(button, 2, 2));
    ASSERT_TRUE(button->IsPushed());
    // The press gave the button the focus, and a focus rectangle would mix its own pixels into the
    // edge and caption checks.
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideFocusRect", L"true"));
    Paint(button, canvas);
    // The press focused it, so it is the default too: the outline covers the outer edge.
    ASSERT_TRUE(button->IsCurrentDefault());
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(r.left, r.top));
    // One pixel further in than in the raised case, because the black default outline occupies the
    // outermost pixels. Either of the two dark system colours is accepted for the sunken edge.
    const COLORREF pushedEdge = canvas.Pixel(r.left + 1, r.top + 1);
    EXPECT_TRUE(pushedEdge == darkShadow || pushedEdge == shadow) << std::hex << pushedEdge;
    const POINT pushedCaption = FirstPixel(canvas, r, kCaption);
    EXPECT_EQ(normalCaption.x + 1, pushedCaption.x);
    EXPECT_EQ(normalCaption.y + 1, pushedCaption.y);
    ASSERT_EQ(kErrorNone, button->SetProperty(L"PushedTextOffset", L"3"));
    Paint(button, canvas);
    EXPECT_EQ(normalCaption.x + 3, FirstPixel(canvas, r, kCaption).x) << "PushedTextOffset replaces the 1 pixel";
    // Ends the press outside the button, so the paints that follow show it unpushed.
    Mouse(WM_LBUTTONUP, OutsidePoint());
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideFocusRect", L"false"));

    // Focused (a focused button is the default): only the rectangle inset by
    // FocusRectInset changes from the unfocused default.
    ASSERT_EQ(kErrorNone, button->SetProperty(L"IsDefaultButton", L"true"));
    other->SetFocus();
    ASSERT_TRUE(button->IsCurrentDefault());
    Paint(button, canvas);
    // A snapshot taken row by row. The comparison loop walks the rectangle in the same order, so
    // its running index finds the matching pixel.
    std::vector<COLORREF> unfocused;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            unfocused.push_back(canvas.Pixel(x, y));
    button->SetFocus();
    Paint(button, canvas);
    int changedOnRing = 0;
    size_t index = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x, ++index) {
            // The one-pixel ring inset by 3, the default FocusRectInset. The right and bottom
            // bounds are exclusive, so for x from 0 to 40 the ring's columns are 3 and 36, which
            // is 40 - 4. The second half cuts off the parts of those lines that extend beyond the
            // ring's corners.
            const bool onRing = (x == r.left + 3 || x == r.right - 4 || y == r.top + 3 || y == r.bottom - 4) &&
                x >= r.left + 3 && x <= r.right - 4 && y >= r.top + 3 && y <= r.bottom - 4;
            const bool changed = canvas.Pixel(x, y) != unfocused[index];
            if (onRing)
                changedOnRing += changed ? 1 : 0;
            else
                EXPECT_FALSE(changed) << x - r.left << "," << y - r.top;
        }
    }
    // A dotted line changes about every second pixel. For a 60 by 30 button the ring has 2 * (54 +
    // 24) - 4 = 152 pixels, so about 76 change, well above the limit of 45; a few stray pixels
    // would not reach it.
    EXPECT_GT(changedOnRing, (r.Width() + r.Height()) / 2) << "a dotted focus rectangle";

    // The default: a black outline around a face one pixel smaller.
    other->SetFocus();
    ASSERT_TRUE(button->IsCurrentDefault());
    Paint(button, canvas);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(r.left, r.top));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(r.right - 1, r.top + 5));
    EXPECT_EQ(highlight, canvas.Pixel(r.left + 1, r.top + 1));

    // Disabled: the caption in the disabled colour.
    ASSERT_EQ(kErrorNone, button->SetDisabled(true));
    Paint(button, canvas);
    EXPECT_GE(FirstPixel(canvas, r, kDisabledCaption).x, 0);
    EXPECT_LT(FirstPixel(canvas, r, kCaption).x, 0);
    EXPECT_EQ(highlight, canvas.Pixel(r.left, r.top)) << "no longer the default: no outline";
}

// Checks by pixel count that the shield is drawn at the start of the inner rectangle, and that
// nothing is drawn there when the icon cannot be loaded. Text is hidden, so anything other than
// face colour in that area comes from the icon.
TEST_F(ButtonPaintTest, ShieldIconBeforeTheCaption)
{
    tesk_test::ThemeScope classic(false);
    Button* button = AddButton(L"shield", L"");
    // Focus on another element keeps the focus rectangle and the default outline out of the
    // picture.
    AddFocusHolder()->SetFocus();
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HasShield", L"true"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideText", L"true"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"MinWidth", L"60"));
    ShowWindow();
    const Rect r = button->GetBounds();
    const int cx = GetSystemMetrics(SM_CXSMICON);
    const int cy = GetSystemMetrics(SM_CYSMICON);
    // Built from the default inner padding of 9 and 5 and the system's small-icon size.
    const Rect icon(r.left + 9, r.top + 5, r.left + 9 + cx, r.top + 5 + cy);
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    // Counts the pixels in the icon's area that differ from the plain button face. An icon is
    // partly transparent, so the test asks for more than a quarter of the area, 64 of 256 pixels
    // at 16 by 16, and not for all of it.
    auto notFace = [&] {
        int count = 0;
        for (LONG y = icon.top; y < icon.bottom; ++y)
            for (LONG x = icon.left; x < icon.right; ++x)
                count += canvas.Pixel(x, y) != GetSysColor(COLOR_BTNFACE) ? 1 : 0;
        return count;
    };
    SetLoadIconWithScaleDownForTesting(&LoadSomeIcon);
    ResetShieldIcon();
    Paint(button, canvas);
    EXPECT_GT(notFace(), cx * cy / 4) << "the icon at the inner rectangle's top-left";
    SetLoadIconWithScaleDownForTesting(&LoadNoIcon);
    ResetShieldIcon();
    Paint(button, canvas);
    EXPECT_EQ(0, notFace()) << "no shield icon: painted as one without";
    SetLoadIconWithScaleDownForTesting(nullptr);
    ResetShieldIcon();
}

// Compares the painted button pixel by pixel with the same theme part drawn directly. Caption and
// focus rectangle are switched off because the reference contains neither.
TEST_F(ButtonPaintTest, ThemedFaceUsesThePushButtonStates)
{
    tesk_test::ThemeScope themed(true);
    if (!IsThemingActive())
        GTEST_SKIP() << "no visual styles in this prefix";
    Button* button = AddButton(L"face", L"");
    Element* other = AddFocusHolder();
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideText", L"true"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"MinWidth", L"60"));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"MinHeight", L"24"));
    ShowWindow();
    other->SetFocus();
    const Rect r = button->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 32);
    DibCanvas reference(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 32);
    ThemeHandle theme;
    ASSERT_TRUE(theme.Open(Hwnd(), L"Button"));
    // Paints both canvases from the same white, so pixels that the theme leaves open or blends
    // also come out equal. The ASSERT inside leaves only the lambda, which must therefore return
    // nothing, and the test goes on with the next state.
    auto expectState = [&](int state, const char* what) {
        SCOPED_TRACE(what);
        Paint(button, canvas);
        reference.Clear(RGB(255, 255, 255));
        ASSERT_TRUE(SUCCEEDED(theme.DrawBackground(reference.Dc(), BP_PUSHBUTTON, state, r, nullptr)));
        int differences = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                differences += canvas.Pixel(x, y) != reference.Pixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, differences);
    };
    expectState(PBS_NORMAL, "normal");
    // The states are reached in the order a user would produce them, and each builds on the one
    // before. The press that follows also focuses the button, and the pushed look is expected even
    // so.
    Mouse(WM_MOUSEMOVE, ScreenPoint(button));
    ASSERT_TRUE(button->IsHot());
    expectState(PBS_HOT, "hot");
    Mouse(WM_LBUTTONDOWN, ScreenPoint(button));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideFocusRect", L"true"));
    expectState(PBS_PRESSED, "pushed");
    // Releasing outside ends both the hot and the pushed state, and moving the focus away makes
    // the default look depend on IsDefaultButton alone.
    Mouse(WM_LBUTTONUP, OutsidePoint());
    other->SetFocus();
    ASSERT_EQ(kErrorNone, button->SetProperty(L"IsDefaultButton", L"true"));
    expectState(PBS_DEFAULTED, "default");
    ASSERT_EQ(kErrorNone, button->SetDisabled(true));
    expectState(PBS_DISABLED, "disabled");
}

// Gives each of the five frames its own solid colour, so one pixel from the middle of the button
// tells which frame was painted.
TEST_F(ButtonPaintTest, BackgroundStripFrameFollowsTheState)
{
    tesk_test::ThemeScope classic(false);
    // The frames stand in the strip as normal, hot, pushed, disabled, default. The checks below
    // reach default before disabled, so they read index 4 before index 3.
    const COLORREF frames[5] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90), RGB(200, 200, 0)};
    tesk_test::PngSpec strip;
    strip.width = 50;
    strip.height = 10;
    strip.colorType = 2;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 50; ++x) {
            // Each frame is 10 pixels wide, so the division picks it: x = 9 still belongs to frame
            // 0 and x = 10 starts frame 1.
            const COLORREF color = frames[x / 10];
            strip.samples.insert(strip.samples.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
        }
    }
    testsupport::TempFolder folder(L"button");
    ASSERT_TRUE(folder.Created());
    const std::wstring id = L"file:" + folder.Write(L"strip.png", tesk_test::WritePng(strip));
    Button* button = AddButton(L"strip", L"");
    Element* other = AddFocusHolder();
    ASSERT_EQ(kErrorNone, button->SetProperty(L"BackgroundImageId", id.c_str()));
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideFocusRect", L"true"));
    ShowWindow();
    other->SetFocus();
    const Rect r = button->GetBounds();
    ASSERT_GE(r.Width(), 10);
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    // Repaints on every call, so it always reports the current state. The middle lies well away
    // from the frame's borders, and the frames are solid, so scaling does not matter there.
    auto centre = [&] {
        Paint(button, canvas);
        return canvas.Pixel(r.left + r.Width() / 2, r.top + r.Height() / 2);
    };
    EXPECT_EQ(frames[0], centre()) << "normal";
    Mouse(WM_MOUSEMOVE, ScreenPoint(button));
    EXPECT_EQ(frames[1], centre()) << "hot";
    Mouse(WM_LBUTTONDOWN, ScreenPoint(button));
    EXPECT_EQ(frames[2], centre()) << "pushed";
    Mouse(WM_LBUTTONUP, OutsidePoint());
    other->SetFocus();
    ASSERT_EQ(kErrorNone, button->SetProperty(L"IsDefaultButton", L"true"));
    EXPECT_EQ(frames[4], centre()) << "default";
    ASSERT_EQ(kErrorNone, button->SetDisabled(true));
    EXPECT_EQ(frames[3], centre()) << "disabled";
    ASSERT_EQ(kErrorNone, button->SetProperty(L"HideBackground", L"true"));
    // White is the canvas's clear colour, so no frame is drawn and no ordinary button face takes
    // its place.
    EXPECT_EQ(RGB(255, 255, 255), centre()) << "a hidden background draws nothing";
}

}  // namespace
}  // namespace tesk
