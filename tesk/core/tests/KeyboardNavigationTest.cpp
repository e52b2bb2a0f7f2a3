/*
 * Drives keyboard navigation of a real window through PreTranslateWindowMessageCore and checks
 * where the focus lands and who hears of the key. The fixture builds a small tree of elements that
 * take the parts of buttons and a tab container, and it installs handlers that tell the navigation
 * code which element is which. Feed sets the thread's key state, passes one message and clears the
 * modifiers again. The elements write into a journal of the fixture while the window keeps its
 * own, so a test clears and compares both where it needs to. The last tests check key-state
 * conversion and keyboard cues without that tree.
 */
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/MultiChildPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/windows/NavigationControls.h"
#include "tesk/core/windows/WindowBase.h"
#include "tesk/testsupport/RealInput.h"
#include "tesk/testsupport/TestFrameWindow.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::PumpMessages;
using tesk_test::TestFrameWindow;

// An element that plays a focusable control, a button or a tab container and
// writes what reaches it into a journal shared by the whole tree.
class NavElement : public MultiChildPanel {
public:
    // Read only by the fake control handlers. DefaultButton counts as a button as well, so Enter
    // can press it both as the focus and as the default.
    enum class Kind { Plain, Button, DefaultButton, TabContainer };

    // The journal is borrowed and must outlive the element. The fixture keeps to this by
    // destroying the window, and the tree with it, in TearDown while its journal member still
    // exists.
    NavElement(std::string name, std::vector<std::string>* journal, Kind kind = Kind::Plain)
        : name_(std::move(name)), journal_(journal), kind_(kind)
    {}

    // One flag answers for all four kinds of input. With it set, a plain Tab ends in this
    // element's OnKeyDown instead of moving the focus, as the "KeyDown 9 edit" case shows.
    bool WantsTabKey() const override { return wantsKeys; }
    bool WantsEnterKey() const override { return wantsKeys; }
    bool WantsEscapeKey() const override { return wantsKeys; }
    bool WantsCharacters() const override { return wantsKeys; }
    // A non-empty label hides accessKey. That lets the alphabet test give "first" a new key
    // through its label although SetUp has already given it F.
    wchar_t GetAccessKey() const override { return label.empty() ? accessKey : FindMnemonicChar(label.c_str()); }
    void OnAccessKey() override { journal_->push_back("AccessKey " + name_); }
    // Writes the key as a decimal number, so Tab reads 9, Enter 13 and Escape 27. The false
    // returned here does not reach Feed: a key that was dispatched to this method still counts as
    // consumed there.
    bool OnKeyDown(UINT key, LPARAM, Element*) override
    {
        journal_->push_back("KeyDown " + std::to_string(key) + " " + name_);
        return false;
    }
    // Narrows the character to one byte for the journal, so the cases that expect a Char or
    // SysChar entry keep to ASCII letters.
    bool OnChar(wchar_t character, Element*) override
    {
        journal_->push_back(std::string("Char ") + static_cast<char>(character) + " " + name_);
        return false;
    }
    bool OnMouseWheel(int32_t delta, Point*, Element*) override
    {
        journal_->push_back("Wheel " + std::to_string(delta) + " " + name_);
        return false;
    }
    bool OnSysChar(wchar_t character, Element*) override
    {
        journal_->push_back(std::string("SysChar ") + static_cast<char>(character) + " " + name_);
        return false;
    }

    Kind GetKind() const { return kind_; }
    const std::string& GetName() const { return name_; }
    std::vector<std::string>* GetJournal() const { return journal_; }

    bool wantsKeys = false;
    wchar_t accessKey = 0;
    std::wstring label;  // when set, the access key is its mnemonic, as a control finds it
    // Zero makes the fake selectAdjacentTab refuse, which stands for a container that has no tab
    // to turn to.
    int tabCount = 2;

private:
    std::string name_;
    std::vector<std::string>* journal_;
    Kind kind_;
};

// Gives null for a null pointer and for an element of another class, such as the window itself;
// FocusName and the two "is" checks with a null test depend on that.
NavElement* AsNav(Element* element)
{
    return dynamic_cast<NavElement*>(element);
}

// The lambdas capture nothing and find all their state through the element they are given. They
// only write down a click or a turned tab and leave the focus alone, so a focus change after
// Ctrl+Tab comes from the navigation code under test.
NavigationControlHandlers FakeControlHandlers()
{
    NavigationControlHandlers handlers;
    handlers.isButton = [](Element* element) {
        NavElement* nav = AsNav(element);
        return nav && (nav->GetKind() == NavElement::Kind::Button || nav->GetKind() == NavElement::Kind::DefaultButton);
    };
    handlers.isDefaultButton = [](Element* element) {
        return AsNav(element)->GetKind() == NavElement::Kind::DefaultButton;
    };
    handlers.clickButton = [](Element* element) {
        AsNav(element)->GetJournal()->push_back("Click " + AsNav(element)->GetName());
    };
    handlers.isTabContainer = [](Element* element) {
        NavElement* nav = AsNav(element);
        return nav && nav->GetKind() == NavElement::Kind::TabContainer;
    };
    // Returning false tells the caller that no tab was turned; Ctrl+Tab then moves the focus as
    // Tab would.
    handlers.selectAdjacentTab = [](Element* element, bool backwards) {
        NavElement* nav = AsNav(element);
        if (nav->tabCount == 0)
            return false;
        nav->GetJournal()->push_back(backwards ? "PreviousTab" : "NextTab");
        return true;
    };
    return handlers;
}

// These bits have to equal those of GetModifierKeys, because InputSetsTest compares the two
// directly: kCtrl | kAlt is 5 on both sides.
constexpr int kCtrl = 1;
constexpr int kShift = 2;
constexpr int kAlt = 4;

// The thread's key state as the keyboard would have left it for the message.
void SetModifiers(int modifiers)
{
    // The present table is read first so that other keys keep their state. 0x80 is the bit that
    // marks a key as down. Only the calling thread's table changes, which GetKeyState reads and
    // GetAsyncKeyState does not, and the separate left and right key codes stay as they were.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = (modifiers & kCtrl) ? 0x80 : 0;
    keys[VK_SHIFT] = (modifiers & kShift) ? 0x80 : 0;
    keys[VK_MENU] = (modifiers & kAlt) ? 0x80 : 0;
    SetKeyboardState(keys);
}

// The window:
//   root
//     first (access key F)
//     tabs (a tab container, no tab stop)
//       page1, page2
//     edit (wants Tab, Enter, Escape and characters; access key E)
//     ok (the default button), other (a button), off (disabled, access key O)
class KeyboardNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PumpMessages();
        // The handlers go in before the tree exists, so navigation finds the fake buttons and tabs
        // from the first message on.
        SetNavigationControlHandlers(FakeControlHandlers());
        window_ = std::make_unique<TestFrameWindow>();
        // The root is no tab stop, and neither is "tabs" below, so Tab passes through both and
        // stops at their children.
        auto* root = Add(window_.get(), "root", NavElement::Kind::Plain, false);
        Add(root, "first")->accessKey = L'F';
        auto* tabs = Add(root, "tabs", NavElement::Kind::TabContainer, false);
        Add(tabs, "page1");
        Add(tabs, "page2");
        // Takes the keys for itself and also holds the initial focus, which is why F6 pressed on
        // "other" ends here.
        NavElement* edit = Add(root, "edit");
        edit->wantsKeys = true;
        edit->accessKey = L'E';
        EXPECT_EQ(kErrorNone, edit->SetHasInitialFocus(true));
        Add(root, "ok", NavElement::Kind::DefaultButton);
        Add(root, "other", NavElement::Kind::Button);
        // Last in the tree and a tab stop, but disabled: Tab from "other" skips it and wraps to
        // "first", and its access key O finds nothing.
        NavElement* off = Add(root, "off");
        off->accessKey = L'O';
        EXPECT_EQ(kErrorNone, off->SetDisabled(true));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // having a window.
        ASSERT_TRUE(window_->Create());
        PumpMessages();
    }
    // The order matters. The window goes first, while the journal and the handlers its elements
    // may use are still there; then its last messages are drained, and only after that are the
    // focus and the handlers reset for the next test.
    void TearDown() override
    {
        SetModifiers(0);
        window_.reset();
        PumpMessages();
        tesk::SetFocusElement(nullptr);
        SetNavigationControlHandlers(NavigationControlHandlers());
    }

    // The parent owns the new element, and elements_ only keeps a pointer for Named, valid until
    // the window is reset. The order of the calls is the tab order: first, page1, page2, edit, ok,
    // other. EXPECT is used because a fatal ASSERT needs a function that returns void.
    NavElement* Add(
        Element* parent, const char* name, NavElement::Kind kind = NavElement::Kind::Plain, bool tabStop = true)
    {
        auto* element = new NavElement(name, &journal_, kind);
        EXPECT_EQ(kErrorNone, element->SetIsTabStop(tabStop));
        EXPECT_EQ(kErrorNone, parent->AddChild(element));
        elements_.push_back(element);
        return element;
    }

    // Returns null for an unknown name, and the tests use the result unchecked, so the names they
    // pass must match those in SetUp.
    NavElement* Named(const std::string& name) const
    {
        for (NavElement* element : elements_) {
            if (element->GetName() == name)
                return element;
        }
        return nullptr;
    }

    // The window is compared before the cast because it is no NavElement and would otherwise come
    // out as "none", which is also the answer when nothing has the focus.
    std::string FocusName() const
    {
        Element* focus = GetFocusElement();
        if (focus == window_.get())
            return "window";
        NavElement* nav = AsNav(focus);
        return nav ? nav->GetName() : "none";
    }

    // Pre-translates the message with the given modifiers held.
    bool Feed(UINT message, WPARAM wParam, int modifiers)
    {
        // The MSG has an lParam of 0, so held modifiers are told through the key state alone. They
        // are cleared before returning so that a later message built by hand starts without them.
        SetModifiers(modifiers);
        MSG msg = {window_->GetWindow(), message, wParam, 0, 0, {0, 0}};
        const bool consumed = PreTranslateWindowMessageCore(window_->GetWindow(), &msg);
        SetModifiers(0);
        return consumed;
    }

    std::unique_ptr<TestFrameWindow> window_;
    std::vector<NavElement*> elements_;  // owned by the tree
    std::vector<std::string> journal_;
};

TEST_F(KeyboardNavigationTest, KeysMoveTheFocusPressButtonsAndReachTheFocusElement)
{
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        int modifiers;
        const char* focusBefore;
        const char* focusAfter;
        std::vector<std::string> journal;  // what reached the elements and the window
    };
    // Some rows need a second look. Ctrl+Tab from page2 ends on page1 because the turned tab puts
    // the focus on the container's first tab stop. A plain 'f' stays with "edit", which wants
    // characters, while Alt+f goes to the access key of "first" even from there. 'o' belongs to
    // the disabled element, so it arrives at "first" as an ordinary character. The 2 in
    // "MenuCommand 2" is IDCANCEL.
    const Case cases[] = {
        {"Tab", WM_KEYDOWN, VK_TAB, 0, "first", "page1", {}},
        {"Tab into the next element", WM_KEYDOWN, VK_TAB, 0, "page2", "edit", {}},
        {"Tab wraps at the end", WM_KEYDOWN, VK_TAB, 0, "other", "first", {}},
        {"Shift+Tab", WM_KEYDOWN, VK_TAB, kShift, "page2", "page1", {}},
        {"Shift+Tab wraps at the start", WM_KEYDOWN, VK_TAB, kShift, "first", "other", {}},
        {"Ctrl+Tab turns the page", WM_KEYDOWN, VK_TAB, kCtrl, "page2", "page1", {"NextTab"}},
        {"Ctrl+Shift+Tab turns back", WM_KEYDOWN, VK_TAB, kCtrl | kShift, "page1", "page1", {"PreviousTab"}},
        {"Ctrl+Tab outside a container moves", WM_KEYDOWN, VK_TAB, kCtrl, "first", "page1", {}},
        {"Tab wanted by the focus", WM_KEYDOWN, VK_TAB, 0, "edit", "edit", {"KeyDown 9 edit"}},
        {"Enter presses the default", WM_KEYDOWN, VK_RETURN, 0, "first", "first", {"Click ok"}},
        {"Enter presses the focused button", WM_KEYDOWN, VK_RETURN, 0, "other", "other", {"Click other"}},
        {"Enter wanted by the focus", WM_KEYDOWN, VK_RETURN, 0, "edit", "edit", {"KeyDown 13 edit"}},
        {"Escape sends Cancel", WM_KEYDOWN, VK_ESCAPE, 0, "first", "first", {"MenuCommand 2"}},
        {"Escape wanted by the focus", WM_KEYDOWN, VK_ESCAPE, 0, "edit", "edit", {"KeyDown 27 edit"}},
        {"F6 goes to the initial focus", WM_KEYDOWN, VK_F6, 0, "other", "edit", {}},
        {"Ctrl+A is an accelerator", WM_KEYDOWN, 'A', kCtrl, "first", "first", {"AcceleratorCommand 100"}},
        {"Other keys are dispatched", WM_KEYDOWN, 'X', 0, "first", "first", {"KeyDown 88 first"}},
        {"A character wanted by the focus", WM_CHAR, 'f', 0, "edit", "edit", {"Char f edit"}},
        {"Alt+character is an access key", WM_SYSCHAR, 'f', kAlt, "edit", "edit", {"AccessKey first"}},
        {"A character is an access key", WM_CHAR, 'e', 0, "first", "first", {"AccessKey edit"}},
        {"Disabled elements have no access key", WM_CHAR, 'o', 0, "first", "first", {"Char o first"}},
        {"No access key: dispatched", WM_SYSCHAR, 'q', kAlt, "first", "first", {"SysChar q first"}},
    };
    // A null module yields the path of the running program, so the accelerator table TESTKEYS is
    // looked up in the test executable's own resources. The check below reports a table that did
    // not load before the Ctrl+A row can fail for that reason.
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    ASSERT_EQ(kErrorNone, window_->SetProperty(L"AcceleratorTableId", (std::wstring(module) + L"#TESTKEYS").c_str()));
    ASSERT_NE(nullptr, window_->GetAcceleratorTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Named(c.focusBefore)->SetFocus();
        ASSERT_EQ(c.focusBefore, FocusName());
        journal_.clear();
        window_->journal.clear();
        // Every row expects true, including those whose key merely reached the focus element: true
        // means the message has been dealt with, not that navigation used it.
        EXPECT_TRUE(Feed(c.message, c.key, c.modifiers));
        EXPECT_EQ(c.focusAfter, FocusName());
        // Element entries come before window entries whatever order they were written in. That
        // loses nothing here, as no row expects more than one entry.
        std::vector<std::string> seen = journal_;
        seen.insert(seen.end(), window_->journal.begin(), window_->journal.end());
        EXPECT_EQ(c.journal, seen);
    }
}

TEST_F(KeyboardNavigationTest, AccessKeysMatchLettersOfEveryAlphabetInEitherCase)
{
    struct Case {
        const wchar_t* label;
        wchar_t typed;
    };
    // Four rows type the letter in the other case than the label has it, and one types it
    // unchanged. The escapes keep the letters independent of the encoding the source is read in.
    const Case cases[] = {
        {L"&\u00c4ndern", L'\u00e4'},               // Alt+a-umlaut
        {L"&\u00e9diter", L'\u00c9'},               // Alt+E-acute
        {L"&\u0424\u0430\u0439\u043b", L'\u0444'},  // Alt+Cyrillic ef
        {L"&\u00e9diter", L'\u00e9'},
        {L"&File", L'f'},
    };
    NavElement* first = Named("first");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.typed));
        first->label = c.label;
        // "edit" wants characters, so the rows also show that a letter typed with Alt goes to the
        // access key and not to the focus.
        Named("edit")->SetFocus();
        journal_.clear();
        EXPECT_TRUE(Feed(WM_SYSCHAR, c.typed, kAlt));
        EXPECT_EQ(std::vector<std::string> {"AccessKey first"}, journal_);
    }
}

TEST_F(KeyboardNavigationTest, TheBaseLibrarysPreTranslationRoutesHereOnceInstalled)
{
    // InstallFramework replaces the hooks, so the earlier ones are kept and put back at the end.
    // The checks in between are non-fatal, which lets the last line run even when one fails.
    const FrameworkHooks previous = GetFrameworkHooks();
    InstallFramework();
    Named("first")->SetFocus();
    MSG tab = {window_->GetWindow(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(tesk::PreTranslateWindowMessage(window_->GetWindow(), &tab));
    EXPECT_EQ("page1", FocusName());
    InstallFrameworkHooks(previous);
}

TEST_F(KeyboardNavigationTest, EscapeWithoutActionAndEnterWithoutDefaultButton)
{
    Named("first")->SetFocus();
    // Action 0 leaves Escape with nothing to send. HandleNavigationKey then declines it, whereas
    // with the fixture's default action the same key gives "MenuCommand 2".
    ASSERT_EQ(kErrorNone, window_->SetEscapeKeyAction(0));
    MSG escape = {window_->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_FALSE(window_->HandleNavigationKey(&escape));
    // Not handled by navigation, so the key reaches the focus element.
    EXPECT_TRUE(Feed(WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_EQ((std::vector<std::string> {"KeyDown 27 first"}), journal_);
    EXPECT_TRUE(window_->journal.empty());

    // Enter is consumed even when no default button is there to press.
    ASSERT_EQ(kErrorNone, Named("ok")->SetVisible(false));
    journal_.clear();
    // "other" is still a visible button, but it is not the default one and does not have the
    // focus, so it must not be clicked.
    MSG enter = {window_->GetWindow(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(window_->HandleNavigationKey(&enter));
    EXPECT_TRUE(journal_.empty());
}

TEST_F(KeyboardNavigationTest, TabFromAHiddenFocusWithNoTabStopLeftFocusesTheWindow)
{
    // "off" is left out and stays a tab stop; being disabled, it still does not count as a place
    // for the focus.
    for (const char* name : {"first", "page1", "page2", "edit", "ok", "other"})
        ASSERT_EQ(kErrorNone, Named(name)->SetIsTabStop(false));
    NavElement* first = Named("first");
    ASSERT_EQ(kErrorNone, first->SetIsTabStop(true));
    first->SetFocus();
    ASSERT_EQ("first", FocusName());
    // The only tab stop keeps the focus while it can hold it.
    EXPECT_TRUE(Feed(WM_KEYDOWN, VK_TAB, 0));
    EXPECT_EQ("first", FocusName());
    // Hiding the focused element removes the last place Tab could go, so the window itself takes
    // the focus.
    ASSERT_EQ(kErrorNone, first->SetVisible(false));
    EXPECT_TRUE(Feed(WM_KEYDOWN, VK_TAB, 0));
    EXPECT_EQ("window", FocusName());
}

TEST_F(KeyboardNavigationTest, SwitchTabNeedsAContainerWithTabs)
{
    Named("page1")->SetFocus();
    // The container is still found from page1, but its handler refuses, so SwitchTab reports false
    // and writes no entry.
    Named("tabs")->tabCount = 0;
    EXPECT_FALSE(window_->SwitchTab(false));
    // Ctrl+Tab then moves the focus like Tab.
    EXPECT_TRUE(Feed(WM_KEYDOWN, VK_TAB, kCtrl));
    EXPECT_EQ("page2", FocusName());
    EXPECT_TRUE(journal_.empty());
    Named("first")->SetFocus();
    EXPECT_FALSE(window_->SwitchTab(true));
    // The search climbs through the parents: page2 lies inside "tabs", while above "first" there
    // is only the root.
    EXPECT_EQ(Named("tabs"), Named("page2")->FindTabContainer());
    EXPECT_EQ(nullptr, Named("first")->FindTabContainer());
}

TEST_F(KeyboardNavigationTest, OtherWindowsAndMessagesPassUntouched)
{
    const win32::UniqueWindow plainWindow(
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    const HWND plain = plainWindow.get();
    ASSERT_NE(nullptr, plain);
    Named("first")->SetFocus();
    // The same messages are tried for a window without a framework tree and for a null window;
    // both must be declined so that the caller dispatches them as usual.
    for (UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR, WM_MOUSEWHEEL}) {
        MSG msg = {plain, message, VK_TAB, 0, 0, {0, 0}};
        EXPECT_FALSE(PreTranslateWindowMessageCore(plain, &msg)) << message;
        EXPECT_FALSE(PreTranslateWindowMessageCore(nullptr, &msg)) << message;
    }
    // These go to the framework's own window and are still declined, because their message types
    // are not ones pre-translation handles.
    for (UINT message : {WM_KEYUP, WM_LBUTTONDOWN, WM_PAINT}) {
        MSG msg = {window_->GetWindow(), message, 0, 0, 0, {0, 0}};
        EXPECT_FALSE(PreTranslateWindowMessageCore(window_->GetWindow(), &msg)) << message;
    }
    EXPECT_EQ("first", FocusName());
    EXPECT_TRUE(journal_.empty());
}

TEST_F(KeyboardNavigationTest, TheWheelGoesToTheElementUnderTheMouseNotToTheFocus)
{
    // The position is the one of the last message taken from the queue. The
    // cursor is shared by the test programs on the desktop, so it is set just
    // before a message is posted and taken.
    window_->RequestLayout();
    PumpMessages();
    // The focus is put on "edit" so that a wheel entry from there would show wrong routing.
    Named("edit")->SetFocus();
    const HWND hwnd = window_->GetWindow();
    struct Case {
        POINT cursor;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {{40, 30}, {"Wheel -120 root"}},  // over the window's only laid-out element
        {{300, 300}, {}},                 // outside the window
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tesk_test::MoveCursor(c.cursor.x, c.cursor.y));
        PostMessageW(hwnd, WM_NULL, 0, 0);
        PumpMessages();
        journal_.clear();
        // The wheel delta sits in the high word: -120 becomes 0xFF88 as a WORD and is -120 again
        // when read as a signed 16-bit value.
        MSG msg = {hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, 0, {0, 0}};
        EXPECT_TRUE(PreTranslateWindowMessageCore(hwnd, &msg));
        EXPECT_EQ(c.journal, journal_);
    }
}

TEST(InputSetsTest, ModifierAndButtonSetsFromKeyStates)
{
    // The button set has left as 1, right as 2 and middle as 4. MK_SHIFT is passed along to show
    // that modifier bits do not leak into it.
    EXPECT_EQ(1 | 4, MouseButtonsFromKeyState(MK_LBUTTON | MK_MBUTTON | MK_SHIFT));
    EXPECT_EQ(2, MouseButtonsFromKeyState(MK_RBUTTON | MK_CONTROL));
    // The modifier set has Ctrl as 1, Shift as 2 and Alt as 4, and mouse button bits are ignored
    // in the same way.
    EXPECT_EQ(1 | 2, ModifierKeysFromKeyState(MK_CONTROL | MK_SHIFT | MK_LBUTTON));
    EXPECT_EQ(4, ModifierKeysFromKeyState(MK_ALT));
    EXPECT_EQ(0, ModifierKeysFromKeyState(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
    SetModifiers(kCtrl | kAlt);
    EXPECT_EQ(kCtrl | kAlt, GetModifierKeys());
    SetModifiers(0);
    EXPECT_EQ(0, GetModifierKeys());
}

}  // namespace
}  // namespace tesk

namespace tesk {
namespace {

// Answers WM_QUERYUISTATE with the flags kept in its user data.
LRESULT CALLBACK UiStateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answering here keeps DefWindowProcW from replying with the window's real state, so the test
    // alone decides what the cue functions see.
    if (message == WM_QUERYUISTATE)
        return GetWindowLongPtrW(window, GWLP_USERDATA);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(KeyboardCuesTest, CuesFollowTheWindowsUiState)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &UiStateWndProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KeyboardCuesTestWindow";
    ASSERT_NE(0, RegisterClassExW(&windowClass));
    win32::UniqueWindow window(CreateWindowExW(
        0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, windowClass.hInstance, nullptr));
    const HWND hwnd = window.get();
    ASSERT_NE(nullptr, hwnd);
    struct Case {
        LONG_PTR state;
        bool acceleratorsShown;
        bool focusRectsShown;
    };
    // The flags say what to hide, so 0 shows both cues. UISF_ACTIVE concerns neither and must not
    // change the result.
    const Case cases[] = {
        {0, true, true},
        {UISF_HIDEACCEL, false, true},
        {UISF_HIDEFOCUS, true, false},
        {UISF_HIDEACCEL | UISF_HIDEFOCUS | UISF_ACTIVE, false, false},
        {UISF_ACTIVE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, c.state);
        EXPECT_EQ(c.acceleratorsShown, AreAcceleratorsShown(hwnd));
        EXPECT_EQ(c.focusRectsShown, AreFocusRectsShown(hwnd));
    }
    // The window has to be destroyed before its class can be unregistered. The two checks that
    // follow need no window: a null one counts as showing both cues.
    window.reset();
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    EXPECT_TRUE(AreAcceleratorsShown(nullptr));
    EXPECT_TRUE(AreFocusRectsShown(nullptr));
}

}  // namespace
}  // namespace tesk
