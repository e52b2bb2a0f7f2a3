// The keyboard focus of hosted native controls in a shown window: Tab reaches
// them as it reaches painted elements, and typed text follows the framework's
// focus when a control stops taking input.
#include "tesk/controls/tests/HostedControlFixture.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/WindowBase.h"
#include "tesk/testsupport/RealInput.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <iterator>
#include <memory>
#include <string>

namespace tesk {
namespace {

using tesk_test::GetWindowTextOf;
using tesk_test::HostedControlTest;
using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

// The characters that reach the window element, the focus element once a
// hosted control gave the focus up.
class TypingWindow : public TestFrameWindow {
public:
    TypingWindow() : TestFrameWindow(Rect(10, 10, 250, 250)) {}

    bool OnChar(wchar_t character, Element* target) override
    {
        // The character is noted before the base class sees it, so the record does not depend on
        // what the base makes of it.
        typed += character;
        return TestFrameWindow::OnChar(character, target);
    }

    std::wstring typed;
};

// Five controls in the order Tab is expected to visit them. The id list in the tab test repeats
// this order, so a control added or moved here has to change there too.
const char kHostedControls[] = "<VerticalPanel>"
                               "<Edit Id='edit'/>"
                               "<PasswordEdit Id='password'/>"
                               "<MultiLineEdit Id='notes' Lines='1'/>"
                               "<TreeView Id='tree' MinHeight='20'/>"
                               "<RtfViewer Id='viewer' MinHeight='20'/>"
                               "</VerticalPanel>";

class HostedControlFocusTest : public HostedControlTest {
protected:
    // The document in a shown, active window of its own.
    Element* ShowDocument(const std::string& markup)
    {
        // The function returns a value, so it can only use EXPECT checks, as gtest's ASSERT macros
        // need a void function. A failed parse answers null, and each caller stops on that with
        // its own ASSERT.
        ElementParser parser;
        Element* root = parser.ParseBuffer(markup.data(), markup.size(), nullptr);
        EXPECT_NE(nullptr, root) << parser.GetErrorText();
        if (!root)
            return nullptr;
        auto window = std::make_unique<TypingWindow>();
        // The fixture's window_ owns the window from here on; typing_ is a second, non-owning
        // pointer kept so that the tests can reach typed.
        typing_ = window.get();
        window_ = std::move(window);
        EXPECT_EQ(kErrorNone, window_->AddChild(root));
        EXPECT_TRUE(window_->Create());
        window_->RequestLayout();
        ShowWindow(window_->GetWindow(), SW_SHOW);
        // Input from SendInput goes to the foreground window's focus, so the window has to be
        // shown and brought to the front before Type can work.
        SetForegroundWindow(window_->GetWindow());
        SetActiveWindow(window_->GetWindow());
        PumpMessages();
        return root;
    }

    bool PressTab(HWND target)
    {
        // The message is built by hand and given straight to the pre-translation step, without
        // passing through the queue. The result tells whether that step consumed the Tab.
        MSG message = {};
        message.hwnd = target;
        message.message = WM_KEYDOWN;
        message.wParam = VK_TAB;
        return PreTranslateWindowMessageCore(window_->GetWindow(), &message);
    }

    // Types one lower-case letter as the keyboard would and waits until it
    // arrived in the control or at the window element.
    bool Type(wchar_t letter, HWND control)
    {
        // Both possible destinations are noted before the key is sent; taken afterwards, the
        // letter might already be in them and the wait would see no change.
        const std::wstring controlBefore = GetWindowTextOf(control);
        const size_t windowBefore = typing_->typed.size();
        INPUT keys[2] = {};
        for (INPUT& key : keys) {
            key.type = INPUT_KEYBOARD;
            // The virtual key code of a letter is its upper-case character, so 'x' is sent as 'X'
            // (0x58). No Shift is sent with it, which is why a lower-case letter is expected to
            // arrive.
            key.ki.wVk = static_cast<WORD>(towupper(letter));
        }
        // The second entry releases the key again; without it the letter would stay held down for
        // the next case.
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        // SendInput answers how many events it inserted, so anything but 2 means that the press or
        // the release was not taken.
        if (tesk_test::SendRealInput(2, keys) != 2)
            return false;
        // A change in either place ends the wait, and after 3 seconds without one the answer is
        // false. True therefore says only that the letter arrived somewhere; the caller has to
        // check where.
        return testsupport::WaitUntilPumpingMessages(
            [&] { return GetWindowTextOf(control) != controlBefore || typing_->typed.size() != windowBefore; }, 3000);
    }

    TypingWindow* typing_ = nullptr;
};

TEST_F(HostedControlFocusTest, HostedControlsFromMarkupAreTabStopsInDocumentOrder)
{
    Element* root = ShowDocument(kHostedControls);
    ASSERT_NE(nullptr, root);
    const wchar_t* const order[] = {L"edit", L"password", L"notes", L"tree", L"viewer"};
    for (const wchar_t* id : order) {
        SCOPED_TRACE(testing::Message() << id);
        Element* element = root->FindById(id);
        ASSERT_NE(nullptr, element);
        WideString value;
        ASSERT_TRUE(element->GetProperty(L"IsTabStop", value));
        EXPECT_STREQ(L"true", value.CStr());
        ASSERT_NE(nullptr, element->GetOwnHwnd());
    }

    Element* first = root->FindById(order[0]);
    first->SetFocus();
    ASSERT_EQ(first, GetFocusElement());
    // Tab goes round every control, back to the first, with the native focus.
    for (size_t step = 1; step <= std::size(order); ++step) {
        // The modulo closes the circle: steps 1 to 4 expect the second to the fifth control, and
        // step 5 gives 5 % 5 = 0, the first one again.
        Element* expected = root->FindById(order[step % std::size(order)]);
        SCOPED_TRACE(testing::Message() << "step " << step);
        EXPECT_TRUE(PressTab(GetFocus()));
        EXPECT_EQ(expected, GetFocusElement());
        EXPECT_EQ(expected->GetOwnHwnd(), GetFocus());
    }
}

TEST_F(HostedControlFocusTest, TypedTextFollowsTheFocusWhenAFocusedControlStopsTakingInput)
{
    Element* root = ShowDocument(kHostedControls);
    ASSERT_NE(nullptr, root);
    Element* edit = root->FindById(L"edit");
    ASSERT_NE(nullptr, edit);
    const HWND control = edit->GetOwnHwnd();
    ASSERT_NE(nullptr, control);

    struct Case {
        const char* what;
        // Whether the property is set on the panel around the edit control instead of on the edit
        // itself.
        bool onParent;
        const wchar_t* name;
        const wchar_t* off;
        const wchar_t* on;
    };
    const Case cases[] = {
        {"disabled", false, L"Disabled", L"true", L"false"},
        {"collapsed", false, L"Collapsed", L"true", L"false"},
        {"hidden", false, L"Visible", L"false", L"true"},
        {"disabled parent", true, L"Disabled", L"true", L"false"},
        {"collapsed parent", true, L"Collapsed", L"true", L"false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Element* changed = c.onParent ? root : edit;
        // Clears what the round before left in the control, so that the text is exactly "x" after
        // the first key.
        SetWindowTextW(control, L"");
        edit->SetFocus();
        ASSERT_EQ(control, GetFocus());
        ASSERT_TRUE(Type(L'x', control)) << "no keyboard input arrived";
        ASSERT_EQ(L"x", GetWindowTextOf(control));

        // Nothing is pumped between this and the focus checks, so both the framework's and the
        // native focus have to move within SetProperty itself.
        ASSERT_EQ(kErrorNone, changed->SetProperty(c.name, c.off));
        EXPECT_EQ(window_.get(), GetFocusElement());
        EXPECT_EQ(window_->GetWindow(), GetFocus()) << "the native focus went where the framework's did";
        typing_->typed.clear();
        EXPECT_TRUE(Type(L'y', control)) << "no keyboard input arrived";
        EXPECT_EQ(L"x", GetWindowTextOf(control)) << "the control took no more text";
        EXPECT_EQ(L"y", typing_->typed) << "the window element got the key";
        EXPECT_EQ(window_.get(), GetFocusElement());

        // Turns the property back so that the next round starts with a control that can take the
        // focus again.
        ASSERT_EQ(kErrorNone, changed->SetProperty(c.name, c.on));
        PumpMessages();
    }
}

}  // namespace
}  // namespace tesk
