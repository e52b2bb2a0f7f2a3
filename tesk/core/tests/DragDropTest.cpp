/*
 * Drives drag and drop through a real window and checks which element is called, which effect goes
 * back and whether references are given back. One fixture builds a window with two leaves that
 * write their calls into a shared journal; its tests call the drop target directly, as OLE would,
 * and compare the journal. The fixture derived from it queues mouse and key messages for the
 * detect-drag loop, up to a real system drag watched from a timer. The remaining tests exercise
 * the proxy, the text data object or a window without OLE. OLE initialisation, the thread's key
 * state, its message queue and the live-object counters outlast a single object, so set-up and
 * tear-down follow a fixed order.
 */
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/tests/TestElements.h"
#include "tesk/core/windows/DragData.h"
#include "tesk/core/windows/DragDropProxy.h"
#include "tesk/core/windows/TextDataObject.h"
#include "tesk/core/windows/WindowBase.h"
#include "tesk/testsupport/RealInput.h"
#include "tesk/testsupport/TestFrameWindow.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::Journal;
using tesk_test::PumpMessages;
using tesk_test::RecordingElement;
using tesk_test::TestFrameWindow;

// The window sits at (10, 10) on the screen with a 100 x 60 client area; the
// left leaf covers client x 0-49, the right leaf x 50-99.
const Rect kPlacement(10, 10, 110, 70);
// Right and bottom edges are exclusive, so client x 49 belongs to the left leaf and x 50 to the
// right one.
const Rect kLeftBounds(0, 0, 50, 60);
const Rect kRightBounds(50, 0, 100, 60);
// Screen coordinates, as OLE passes them to a drop target. Subtracting the window origin (10, 10)
// gives the client point that the journal shows.
const POINTL kOverLeft {30, 25};   // client (20, 15)
const POINTL kOverRight {80, 45};  // client (70, 35)

// Upper-case hex without a prefix, so MK_LBUTTON | MK_CONTROL (1 | 8) appears as 9 in the journal.
// Eight digits and the terminator fit easily in the buffer.
std::string Hex(DWORD value)
{
    char text[16];
    wsprintfA(text, "%lX", value);
    return text;
}

// A leaf that records the drag operations with the coordinates and effect
// words it receives, and answers with configured values.
class DragLeaf : public RecordingElement {
public:
    using RecordingElement::RecordingElement;

    // Leaves *effect as it came and returns the configured value unmasked. Limiting the answer to
    // the allowed effects is therefore left to the caller, which the tests rely on.
    int32_t OnDragOver(IDataObject*, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element*) override
    {
        Record("DragOver(" + std::to_string(x) + "," + std::to_string(y) + " keys " + Hex(keyState) + " allowed " +
            Hex(*effect) + ")");
        return dragOverResult;
    }
    // The default result 0 means that the leaf does not take the drop, so the drop can go on to
    // its ancestors.
    int32_t OnDrop(IDataObject*, DWORD keyState, int32_t x, int32_t y, DWORD* effect, Element*) override
    {
        Record("Drop(" + std::to_string(x) + "," + std::to_string(y) + " keys " + Hex(keyState) + " allowed " +
            Hex(*effect) + ")");
        return dropResult;
    }
    // With format 0 the data object stays without text, and with dragEffects 0 no effect is
    // offered. Both defaults together let a test see that a drag was asked for without starting a
    // system drag.
    DWORD GetDragData(DragData* data, DWORD buttons) override
    {
        Record("GetDragData(" + std::to_string(buttons) + ")");
        if (dragTextFormat != 0)
            data->SetText(L"dragged", dragTextFormat);
        return dragEffects;
    }
    // Also called with effect 0 when no drag took place, so a journal line from here does not
    // prove that anything was dropped.
    void OnDragFinished(DWORD buttons, DWORD effect) override
    {
        Record("DragFinished(" + std::to_string(buttons) + "," + Hex(effect) + ")");
    }
    void OnCaptureLost() override { Record("CaptureLost"); }

    int32_t dropResult = 0;
    DWORD dragEffects = 0;
    int32_t dragTextFormat = 0;
};

// Balances OleInitialize for the lifetime of the object. S_FALSE, returned when the thread was
// already initialised, counts as success and also needs its OleUninitialize; a failed call must
// not be balanced.
class OleScope {
public:
    OleScope() : initialized_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleScope()
    {
        if (initialized_)
            OleUninitialize();
    }
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_;
};

class DragDropTest : public ::testing::Test {
protected:
    // Builds the tree before the native window and lets the queued layout run. The leaves get
    // their fixed bounds afterwards, because a later layout pass could overwrite them and the
    // expected coordinates would no longer hold.
    void SetUp() override
    {
        ASSERT_TRUE(ole_.IsInitialized());
        // Takes messages left over from an earlier test, which share this thread's queue.
        PumpMessages();
        window_ = std::make_unique<TestFrameWindow>(kPlacement);
        Element* panel = OverlapPanel::Create();
        // The fixture keeps plain pointers and never deletes the leaves; they belong to the
        // window's element tree from here on.
        left_ = new DragLeaf("left", journal_);
        right_ = new DragLeaf("right", journal_);
        ASSERT_EQ(0, panel->AddChild(left_));
        ASSERT_EQ(0, panel->AddChild(right_));
        ASSERT_EQ(0, window_->AddChild(panel));
        ASSERT_TRUE(window_->Create(WS_POPUP));
        window_->RequestLayout();
        PumpMessages();
        left_->Arrange(kLeftBounds);
        right_->Arrange(kRightBounds);
        data_ = CreateTextDataObject(L"text", CF_UNICODETEXT);
        ASSERT_NE(nullptr, data_);
    }
    // The counters can be checked after the window is gone and its messages are taken, since the
    // window holds the proxy until then.
    void TearDown() override
    {
        data_->Release();
        window_.reset();
        PumpMessages();
        // The key state belongs to the thread and outlives the test. A button left pressed here
        // would look held down to the next test.
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        EXPECT_EQ(0, GetLiveDragDropProxyCount());
        EXPECT_EQ(0, GetLiveTextDataObjectCount());
    }

    // Null when the window has no proxy. The pointer comes without a reference of its own: callers
    // do not release it, and the live count still falls to 0 when the window goes.
    IDropTarget* Target()
    {
        DragDropProxy* proxy = window_->GetDropProxy();
        return proxy ? proxy->GetDropTarget() : nullptr;
    }

    // Declared first so that it is constructed before the window and destroyed after it.
    // Registering and revoking the drop target both need OLE to be initialised on the thread.
    OleScope ole_;
    Journal journal_;
    std::unique_ptr<TestFrameWindow> window_;
    DragLeaf* left_ = nullptr;
    DragLeaf* right_ = nullptr;
    TextDataObject* data_ = nullptr;
};

// A new proxy starts with no references, so the first AddRef answers 1 and the Release that brings
// it back to 0 deletes it. Without that first AddRef, a QueryInterface and Release pair would
// already destroy the object.
TEST(DragDropProxyTest, InterfacesAndReferenceCounting)
{
    auto* proxy = new DragDropProxy();
    EXPECT_EQ(1, GetLiveDragDropProxyCount());
    EXPECT_EQ(1u, proxy->AddRef());

    void* source = nullptr;
    void* unknown = nullptr;
    void* target = nullptr;
    // Starts as a non-null value so that the check below can tell that a refused QueryInterface
    // cleared it.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(S_OK, proxy->QueryInterface(IID_IDropSource, &source));
    EXPECT_EQ(S_OK, proxy->QueryInterface(IID_IUnknown, &unknown));
    EXPECT_EQ(S_OK, proxy->QueryInterface(IID_IDropTarget, &target));
    EXPECT_EQ(E_NOINTERFACE, proxy->QueryInterface(IID_IDataObject, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(static_cast<IDropSource*>(proxy), source);
    // COM compares objects by their IUnknown pointer, so whichever interface is asked must hand
    // out the same one. Here that is the drop source face, while the drop target face has a
    // different address.
    EXPECT_EQ(source, unknown);
    EXPECT_EQ(static_cast<IDropTarget*>(proxy), target);
    EXPECT_NE(source, target);
    // The target face answers for the same object.
    void* throughTarget = nullptr;
    EXPECT_EQ(S_OK, static_cast<IDropTarget*>(target)->QueryInterface(IID_IUnknown, &throughTarget));
    EXPECT_EQ(unknown, throughTarget);

    // 1 own + 4 from QueryInterface + this one.
    EXPECT_EQ(6u, static_cast<IDropTarget*>(target)->AddRef());
    // Five releases take the count from 6 to 1, so the proxy must still be alive afterwards. They
    // all go through the source face, although one reference was taken through the target face,
    // because both share one count.
    for (int i = 0; i < 5; ++i)
        static_cast<IUnknown*>(source)->Release();
    EXPECT_EQ(1, GetLiveDragDropProxyCount());
    EXPECT_EQ(0u, proxy->Release());
    EXPECT_EQ(0, GetLiveDragDropProxyCount());
}

// Escape is decided before the buttons, so it cancels even while a button is down. Without escape
// the drag goes on only while a dragging button is held, and an idle proxy has none.
TEST(DragDropProxyTest, DropSourceAnswers)
{
    auto* proxy = new DragDropProxy();
    proxy->AddRef();
    struct Case {
        BOOL escape;
        DWORD keyState;
        HRESULT expected;
    };
    // No drag runs through the proxy: no button counts as dragging.
    const Case cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {TRUE, 0, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON, DRAGDROP_S_DROP},
        {FALSE, 0, DRAGDROP_S_DROP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, proxy->QueryContinueDrag(c.escape, c.keyState)) << c.escape << " " << c.keyState;
    // The answer does not depend on the effect, even with the scroll bit set: OLE is told to show
    // its own cursors.
    for (const DWORD effect :
        {DWORD {DROPEFFECT_NONE}, DWORD {DROPEFFECT_COPY}, DWORD {DROPEFFECT_MOVE | DROPEFFECT_SCROLL}})
        EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, proxy->GiveFeedback(effect));
    proxy->Release();
}

// A proxy without a window still answers S_OK, but sets the effect to none so that the source sees
// a refusal. The effect is put back to copy before the calls that write it, otherwise a stale zero
// could pass for an answer.
TEST(DragDropProxyTest, CallsWithoutOwnerDoNothing)
{
    auto* proxy = new DragDropProxy();
    proxy->AddRef();
    TextDataObject* data = CreateTextDataObject(L"x", CF_UNICODETEXT);
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, proxy->DragEnter(data, MK_LBUTTON, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, proxy->DragOver(MK_LBUTTON, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_EQ(S_OK, proxy->DragLeave());
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, proxy->Drop(data, 0, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    // Nothing is dragged without a data object or buttons.
    EXPECT_EQ(0u, proxy->DoDragDrop(nullptr, 1, DROPEFFECT_COPY));
    EXPECT_EQ(0u, proxy->DoDragDrop(data, 0, DROPEFFECT_COPY));
    proxy->Release();
    // An element outside any window has no proxy to drag through.
    Journal journal;
    RecordingElement lone("lone", journal);
    EXPECT_EQ(0u, lone.DoDragDrop(data, 1, DROPEFFECT_COPY));
    EXPECT_EQ(0u, lone.DoDragDropText(L"text", 1, DROPEFFECT_COPY, CF_UNICODETEXT));
    // The text drag that was refused left no wrapper behind; the one live object is the test's
    // own.
    EXPECT_EQ(1, GetLiveTextDataObjectCount());
    // The held data object went with the leave.
    EXPECT_EQ(0u, data->Release());
}

TEST_F(DragDropTest, RegisteredWithTheWindowAndReleasedWhenItIsDestroyed)
{
    ASSERT_NE(nullptr, window_->GetDropProxy());
    EXPECT_EQ(window_.get(), window_->GetDropProxy()->GetOwner());
    EXPECT_EQ(1, GetLiveDragDropProxyCount());
    // OLE holds the registration: registering again is refused.
    EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, RegisterDragDrop(window_->GetWindow(), Target()));

    // Destroying the window revokes the registration (which held OLE's
    // references) and lets go of the proxy.
    const HWND hwnd = window_->GetWindow();
    window_->DestroyHwnd();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(nullptr, window_->GetDropProxy());
    EXPECT_EQ(0, GetLiveDragDropProxyCount());
}

// Covers two further ways out besides DestroyHwnd: the system destroying the window directly, and
// the C++ object being deleted while its native window still exists. Both must drop the proxy, or
// the live count stays at 1.
TEST_F(DragDropTest, WmDestroyRevokesAndTheDestructorToo)
{
    DestroyWindow(window_->GetWindow());
    EXPECT_EQ(nullptr, window_->GetWindow());
    EXPECT_EQ(0, GetLiveDragDropProxyCount());

    // A window still held when its object is deleted.
    auto other = std::make_unique<TestFrameWindow>(kPlacement);
    ASSERT_TRUE(other->Create(WS_POPUP));
    EXPECT_NE(nullptr, other->GetDropProxy());
    EXPECT_EQ(1, GetLiveDragDropProxyCount());
    other.reset();
    EXPECT_EQ(0, GetLiveDragDropProxyCount());
}

// Uses no fixture, so no OleScope has initialised OLE on this thread and the drop target cannot be
// registered. Creation must still succeed, layout must run and a drag must answer 0. This depends
// on other tests having balanced their OLE initialisation.
TEST(DragDropRegistrationTest, WithoutOleTheWindowWorksWithoutDropTarget)
{
    TestFrameWindow window(kPlacement);
    ASSERT_TRUE(window.Create(WS_POPUP));
    EXPECT_EQ(nullptr, window.GetDropProxy());
    EXPECT_EQ(0, GetLiveDragDropProxyCount());
    window.RequestLayout();
    PumpMessages();
    EXPECT_EQ(1, window.afterInitializedCount);
    EXPECT_EQ(0u, window.DoDragDrop(nullptr, 1, DROPEFFECT_COPY));
}

// Follows one drag from the left leaf to the right one and out of the window. The old target gets
// its leave before the new one gets its enter, and the first contact brings both an enter and an
// over.
TEST_F(DragDropTest, DragReachesTheElementUnderTheMouseInClientCoordinates)
{
    left_->dragOverResult = DROPEFFECT_MOVE | DROPEFFECT_LINK;
    right_->dragOverResult = DROPEFFECT_COPY;
    IDropTarget* target = Target();
    ASSERT_NE(nullptr, target);

    // The source allows copy and move: the left leaf's link is masked off.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Move | link is 2 | 4 = 6; the source allows copy | move = 3, and 6 & 3 leaves 2, which is
    // move. The leaf itself sees the key word 9 and the allowed word 3.
    EXPECT_EQ(S_OK, target->DragEnter(data_, MK_LBUTTON | MK_CONTROL, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_MOVE, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target->DragOver(MK_LBUTTON, kOverRight, &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    // A source that allows only linking gets nothing from the right leaf.
    effect = DROPEFFECT_LINK;
    // The right leaf answers copy (1) but only link (4) is allowed, and 1 & 4 is 0. It stays the
    // drop target all the same, as an effect of none is not a leave.
    EXPECT_EQ(S_OK, target->DragOver(MK_RBUTTON | MK_SHIFT, kOverRight, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_EQ(right_, GetDropTargetElement());
    // Outside the client area nothing is under the mouse and the target stays.
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target->DragOver(MK_LBUTTON, POINTL {500, 500}, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_EQ(right_, GetDropTargetElement());
    // Brings the right leaf the leave it did not get when the point moved outside the window.
    EXPECT_EQ(S_OK, target->DragLeave());
    EXPECT_EQ(nullptr, GetDropTargetElement());

    const Journal expected = {
        "left.DragEnter",
        "left.DragOver(20,15 keys 9 allowed 3)",
        "left.DragLeave",
        "right.DragEnter",
        "right.DragOver(70,35 keys 1 allowed 3)",
        "right.DragOver(70,35 keys 6 allowed 4)",
        "right.DragLeave",
    };
    EXPECT_EQ(expected, journal_);
}

// Calls the window directly with an allowed word of 0, which is taken as no restriction. The leaf
// is offered copy, move, link and scroll, 80000007 in hex; its extra bit 0x100 is outside that
// mask and is dropped from the answer.
TEST_F(DragDropTest, WithoutAllowedEffectsEveryEffectIsOffered)
{
    left_->dragOverResult = static_cast<int32_t>(DROPEFFECT_SCROLL | DROPEFFECT_LINK | 0x100);
    const DWORD effect = window_->OnDragOver(data_, 0, 0, 1, Point(kOverLeft.x, kOverLeft.y));
    EXPECT_EQ(DROPEFFECT_SCROLL | DROPEFFECT_LINK, effect);
    // No DragLeave comes from OLE here, so the hover is ended by hand; this also sends the leaf
    // its leave.
    window_->ClearDropTargetElement();
    const Journal expected = {"left.DragEnter", "left.DragOver(20,15 keys 1 allowed 80000007)", "left.DragLeave"};
    EXPECT_EQ(expected, journal_);
}

// The drop arrives over the right leaf while the left one is still the drag target. The right leaf
// gets the drop without an enter, and the left leaf gets its leave only after the drop has been
// handled. The answer 3 is masked by the allowed 2, leaving move.
TEST_F(DragDropTest, DropGoesToTheElementUnderThePoint)
{
    left_->dragOverResult = DROPEFFECT_COPY;
    left_->dropResult = DROPEFFECT_COPY;
    right_->dropResult = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    IDropTarget* target = Target();
    ASSERT_NE(nullptr, target);

    // The left leaf holds the mouse capture: the drop still goes where the
    // drag is, not to the captured element.
    ASSERT_TRUE(left_->SetCapture());
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target->DragEnter(data_, MK_LBUTTON, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_COPY, effect);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target->Drop(data_, 0, kOverRight, &effect));
    EXPECT_EQ(DROPEFFECT_MOVE, effect);
    EXPECT_EQ(nullptr, GetDropTargetElement());
    // Released before the journal is compared, which is why the lost capture is its last line.
    left_->ReleaseCapture();

    const Journal expected = {
        "left.DragEnter",
        "left.DragOver(20,15 keys 1 allowed 3)",
        "right.Drop(70,35 keys 0 allowed 2)",
        "left.DragLeave",
        "left.CaptureLost",
    };
    EXPECT_EQ(expected, journal_);
}

// The leaf returns 0, so the drop passes up through its ancestors, which do not take it either. No
// DragEnter comes first: a drop finds its element from the point alone.
TEST_F(DragDropTest, DropBubblesUntilAnElementTakesIt)
{
    // Nobody takes it: effect 0, and the drop outside the client area reaches no one.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, Target()->Drop(data_, 0, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, Target()->Drop(data_, 0, POINTL {500, 500}, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    const Journal expected = {"left.Drop(20,15 keys 0 allowed 1)"};
    EXPECT_EQ(expected, journal_);
}

// OLE may keep a reference longer than the window lives. The extra AddRef keeps the proxy alive
// past the window, and its owner pointer must then be null, so that a late DragEnter reaches
// neither the window nor its leaves.
TEST_F(DragDropTest, LateCallsAfterTheWindowLetGoFindNoWindow)
{
    DragDropProxy* proxy = window_->GetDropProxy();
    ASSERT_NE(nullptr, proxy);
    proxy->AddRef();  // as OLE would hold it
    left_->dragOverResult = DROPEFFECT_COPY;
    window_->DestroyHwnd();
    EXPECT_EQ(1, GetLiveDragDropProxyCount());
    EXPECT_EQ(nullptr, proxy->GetOwner());
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, proxy->DragEnter(data_, MK_LBUTTON, kOverLeft, &effect));
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_TRUE(journal_.empty());
    // Gives back the last reference; the live count checked in TearDown would stay at 1 without
    // it.
    proxy->Release();
}

// The detect-drag loop driven by posted messages: a posted message carries the
// cursor position of its posting as its point, and the thread's key state says
// which buttons are down.
class DragDetectTest : public DragDropTest {
protected:
    // For WM_QUIT the wParam is the exit code and the offsets are not used.
    struct Step {
        UINT message;
        WPARAM wParam;
        LONG dx;  // cursor offset from the start point when posted
        LONG dy;
    };

    // Client point (30, 20), since the window's origin is at (10, 10).
    static constexpr POINT kStart {40, 30};  // screen; over the left leaf

    // The bits are 1 for left, 2 for right and 4 for middle. They match MK_LBUTTON and MK_RBUTTON
    // but not MK_MBUTTON, which is 0x10. The whole key table is replaced, so buttons pressed
    // earlier are up again; 0x80 is the bit that marks a key as down.
    void PressButtons(int32_t buttons)
    {
        BYTE keys[256] = {};
        if (buttons & 1)
            keys[VK_LBUTTON] = 0x80;
        if (buttons & 2)
            keys[VK_RBUTTON] = 0x80;
        if (buttons & 4)
            keys[VK_MBUTTON] = 0x80;
        ASSERT_TRUE(SetKeyboardState(keys));
    }

    // The cursor has to move before the post, as the system stamps the message with the position
    // at that moment. A failed assertion returns from this helper but not from its caller.
    void PostAt(LONG x, LONG y, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ASSERT_TRUE(tesk_test::MoveCursor(x, y));
        ASSERT_TRUE(PostMessageW(window_->GetWindow(), message, wParam, lParam));
    }

    // Posts the detect-drag message for the left leaf and then the steps, and
    // takes every message; true when a WM_QUIT was left in the queue (its
    // exit code in quitCode).
    bool Run(int32_t buttons, const std::vector<Step>& steps, int* quitCode = nullptr)
    {
        // The starting message names the button bits in wParam and the element by its child id in
        // lParam. All steps are queued before anything is dispatched, because the detect loop runs
        // inside the dispatch of this first message and takes the steps from the queue itself.
        PostAt(kStart.x, kStart.y, GetDetectDragMessage(), static_cast<WPARAM>(buttons),
            static_cast<LPARAM>(left_->GetChildId()));
        for (const Step& step : steps) {
            // Mouse messages carry client coordinates, so the window's origin of 10 is subtracted:
            // an offset of 5 gives 40 + 5 - 10 = 35. Negative results survive as signed 16-bit
            // halves.
            const LPARAM client = MAKELPARAM(kStart.x + step.dx - 10, kStart.y + step.dy - 10);
            // PostQuitMessage sets a quit flag on the queue, so WM_QUIT turns up after the steps
            // that were posted normally.
            if (step.message == WM_QUIT)
                PostQuitMessage(static_cast<int>(step.wParam));
            else
                PostAt(kStart.x + step.dx, kStart.y + step.dy, step.message, step.wParam, client);
        }
        MSG message;
        // Takes what the detect loop did not consume, such as a button-up that follows the start
        // of a drag, and also dispatches thread timers.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                if (quitCode)
                    *quitCode = static_cast<int>(message.wParam);
                return true;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return false;
    }

    // The journal without the hover events that the dispatched moves raise.
    Journal DragEvents() const
    {
        Journal events;
        for (const std::string& line : journal_) {
            if (line.find(".Mouse") == std::string::npos)
                events.push_back(line);
        }
        return events;
    }
};

// The leaf offers no data here, so a started drag shows as a request for data and a finish with
// effect 0, without a system drag. Capture is given up before the data is asked for, which fixes
// the order in the journal.
TEST_F(DragDetectTest, EndsWithoutDragUnlessTheMouseLeavesTheDragRectangle)
{
    const LONG cx = GetSystemMetrics(SM_CXDRAG);
    const LONG cy = GetSystemMetrics(SM_CYDRAG);
    // The cases treat an offset of 1 and of cx - 1 or cy - 1 as inside the rectangle, which needs
    // sizes above 1. With a width of 4, offsets -3 and 3 are inside and 4 starts the drag.
    ASSERT_GT(cx, 1);
    ASSERT_GT(cy, 1);
    struct Case {
        const char* name;
        int32_t buttons;
        std::vector<Step> steps;
        Journal expected;
    };
    const Journal noDrag = {"left.CaptureLost"};
    const Journal dragStarted = {"left.CaptureLost", "left.GetDragData(1)", "left.DragFinished(1,0)"};
    const Case cases[] = {
        {"release inside", 1, {{WM_MOUSEMOVE, MK_LBUTTON, cx - 1, cy - 1}, {WM_LBUTTONUP, 0, 1, 1}}, noDrag},
        {"escape inside", 1, {{WM_MOUSEMOVE, MK_LBUTTON, 1, 0}, {WM_KEYDOWN, VK_ESCAPE, 1, 0}}, noDrag},
        {"capture lost", 1, {{WM_CAPTURECHANGED, 0, 0, 0}}, noDrag},
        // The release of another button is an ordinary message inside.
        {"right drag, left released", 2, {{WM_LBUTTONUP, 0, 1, 1}, {WM_RBUTTONUP, 0, 1, 1}}, noDrag},
        {"move right", 1, {{WM_MOUSEMOVE, MK_LBUTTON, 1 - cx, 1 - cy}, {WM_MOUSEMOVE, MK_LBUTTON, cx, 0}}, dragStarted},
        {"move up", 1, {{WM_MOUSEMOVE, MK_LBUTTON, 0, -cy - 1}}, dragStarted},
        // Any message outside starts it; the button-up after it comes too late.
        {"any message outside", 1, {{WM_NULL, 0, 0, cy + 3}, {WM_LBUTTONUP, 0, 0, 0}}, dragStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is reused for all cases, so the lines of the previous case have to go first.
        journal_.clear();
        PressButtons(c.buttons);
        EXPECT_FALSE(Run(c.buttons, c.steps));
        EXPECT_EQ(c.expected, DragEvents());
        // Both the element's capture and the system's capture must be gone, however the loop
        // ended.
        EXPECT_EQ(nullptr, GetCaptureElement());
        EXPECT_EQ(nullptr, GetCapture());
    }
}

// The loop must not begin when the named button is up or no element is given. The journal stays
// empty, even without a lost capture, so the capture was never taken.
TEST_F(DragDetectTest, NothingHappensWithoutTheButtonOrTheElement)
{
    PressButtons(0);
    EXPECT_FALSE(Run(1, {{WM_MOUSEMOVE, 0, 20, 20}}));
    PressButtons(1);
    // The wrong button is down.
    EXPECT_FALSE(Run(2, {{WM_MOUSEMOVE, 0, 20, 20}}));
    window_->RunDragDetectLoop(1, nullptr);
    EXPECT_EQ(Journal {}, DragEvents());
    EXPECT_EQ(nullptr, GetCaptureElement());
}

// The detect loop meets WM_QUIT while it is nested in a dispatch. It must end without a drag and
// post the quit again with its code, or the outer loop would never see it and the program would
// keep running.
TEST_F(DragDetectTest, QuitDuringTheLoopIsPassedOn)
{
    PressButtons(1);
    int quitCode = 0;
    EXPECT_TRUE(Run(1, {{WM_MOUSEMOVE, MK_LBUTTON, 1, 1}, {WM_QUIT, 7, 0, 0}}, &quitCode));
    EXPECT_EQ(7, quitCode);
    const Journal expected = {"left.CaptureLost"};
    EXPECT_EQ(expected, DragEvents());
}

// What the proxy answered while the system's drag ran, seen from a timer
// that the drag's own message loop dispatches; the timer then lets the button
// go so that the drag drops.
struct InDragProbe {
    // The starting values are ones that the checks do not expect, so an answer that was never
    // recorded fails the test. In draggingButtons, -1 also marks that the probe has not run yet.
    DragDropProxy* proxy = nullptr;
    int32_t draggingButtons = -1;
    HRESULT rightDown = E_FAIL;
    HRESULT leftDown = E_FAIL;
    HRESULT escape = E_FAIL;
    DWORD nestedEffect = 1;
};
// Global because a timer callback receives no pointer of the caller's choosing.
InDragProbe g_inDrag;

// The timer fires repeatedly, before and during the drag. It waits until the proxy reports
// dragging buttons and then records once, since a second pass would overwrite the answers after
// the button was let go.
void CALLBACK ProbeDragTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_inDrag.proxy || g_inDrag.proxy->GetDraggingButtons() == 0 || g_inDrag.draggingButtons != -1)
        return;
    g_inDrag.draggingButtons = g_inDrag.proxy->GetDraggingButtons();
    // With the right button dragging, holding it continues the drag. The left button alone counts
    // as released and gives a drop, and escape cancels even while the right button is held.
    g_inDrag.rightDown = g_inDrag.proxy->QueryContinueDrag(FALSE, MK_RBUTTON);
    g_inDrag.leftDown = g_inDrag.proxy->QueryContinueDrag(FALSE, MK_LBUTTON | MK_CONTROL);
    g_inDrag.escape = g_inDrag.proxy->QueryContinueDrag(TRUE, MK_RBUTTON);
    // A second drag while one runs is refused at once.
    if (TextDataObject* nested = CreateTextDataObject(L"nested", CF_UNICODETEXT)) {
        g_inDrag.nestedEffect = g_inDrag.proxy->DoDragDrop(nested, 2, DROPEFFECT_COPY);
        nested->Release();
    }
    // Comes last, after the answers are recorded, because the running drag ends soon after it
    // finds the button up.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
}

// Offers real text, so the system's own drag loop runs inside the detect loop. The right button is
// used to show that the dragging button is passed through instead of the left one being assumed;
// its bit 2 appears in both journal lines.
TEST_F(DragDetectTest, OfferedTextIsDraggedThroughOleWithTheDraggingButton)
{
    left_->dragEffects = DROPEFFECT_COPY;
    left_->dragTextFormat = CF_UNICODETEXT;
    // Must be fresh before the timer starts, as the probe does nothing once draggingButtons
    // differs from -1.
    g_inDrag = InDragProbe {};
    g_inDrag.proxy = window_->GetDropProxy();
    ASSERT_NE(nullptr, g_inDrag.proxy);
    // A timer without a window is delivered through the thread's queue, so the drag's message loop
    // dispatches it while Run is still blocked.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ProbeDragTimer);
    ASSERT_NE(0u, timer);
    PressButtons(2);
    // Far off every window: the drop finds no target.
    EXPECT_FALSE(Run(2, {{WM_MOUSEMOVE, MK_RBUTTON, 2000, 2000}}));
    KillTimer(nullptr, timer);

    EXPECT_EQ(2, g_inDrag.draggingButtons);
    EXPECT_EQ(S_OK, g_inDrag.rightDown);
    EXPECT_EQ(DRAGDROP_S_DROP, g_inDrag.leftDown);
    EXPECT_EQ(DRAGDROP_S_CANCEL, g_inDrag.escape);
    EXPECT_EQ(0u, g_inDrag.nestedEffect);
    const Journal expected = {"left.CaptureLost", "left.GetDragData(2)", "left.DragFinished(2,0)"};
    EXPECT_EQ(expected, DragEvents());
    EXPECT_EQ(0, g_inDrag.proxy->GetDraggingButtons());
    // The wrapped text went with the drag; the fixture's own object remains.
    EXPECT_EQ(1, GetLiveTextDataObjectCount());
}

// Unicode and ANSI text are converted into each other. A registered custom format is served only
// as itself and holds UTF-16. QueryGetData has to give the same answer as GetData in all cases.
TEST(TextDataObjectTest, ServesItsFormatsAsText)
{
    struct Case {
        int32_t madeWith;
        CLIPFORMAT asked;
        HRESULT expected;
        const char* bytes;  // the block's bytes, as narrow or UTF-16 text
        bool wide;
    };
    const CLIPFORMAT custom = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"Tesk test format"));
    const Case cases[] = {
        {CF_UNICODETEXT, CF_UNICODETEXT, S_OK, "Gr\xfc\xdf", true},
        {CF_UNICODETEXT, CF_TEXT, S_OK, "Gr\xfc\xdf", false},
        {CF_TEXT, CF_UNICODETEXT, S_OK, "Gr\xfc\xdf", true},
        {CF_UNICODETEXT, CF_BITMAP, DV_E_FORMATETC, nullptr, false},
        {CF_UNICODETEXT, custom, DV_E_FORMATETC, nullptr, false},
        {custom, custom, S_OK, "Gr\xfc\xdf", true},
        {custom, CF_UNICODETEXT, DV_E_FORMATETC, nullptr, false},
        {custom, CF_TEXT, DV_E_FORMATETC, nullptr, false},
    };
    // Two characters lie outside ASCII, so a conversion that merely cut or widened ASCII letters
    // would be noticed. Wide answers are compared with this array, terminator included.
    const wchar_t text[] = {L'G', L'r', 0xFC, 0xDF, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.madeWith) + " asked " + std::to_string(c.asked));
        TextDataObject* object = CreateTextDataObject(text, c.madeWith);
        ASSERT_NE(nullptr, object);
        FORMATETC format {c.asked, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        EXPECT_EQ(c.expected, object->QueryGetData(&format));
        STGMEDIUM medium {};
        EXPECT_EQ(c.expected, object->GetData(&format, &medium));
        if (c.expected == S_OK) {
            EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), medium.tymed);
            // With no release object the memory block belongs to the receiver, and
            // ReleaseStgMedium frees it.
            EXPECT_EQ(nullptr, medium.pUnkForRelease);
            const void* block = GlobalLock(medium.hGlobal);
            ASSERT_NE(nullptr, block);
            if (c.wide) {
                // Four characters and the terminator take 5 * 2 = 10 bytes, and the block must
                // have exactly that size.
                EXPECT_EQ(sizeof(text), GlobalSize(medium.hGlobal));
                EXPECT_EQ(0, std::memcmp(block, text, sizeof(text)));
            } else {
                // The test prefix's ANSI code page is 1252.
                EXPECT_STREQ(c.bytes, static_cast<const char*>(block));
            }
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        // The answer 0 shows that serving the data left no extra reference on the object.
        EXPECT_EQ(0u, object->Release());
    }
    EXPECT_EQ(0, GetLiveTextDataObjectCount());
}

// Covers the rest of the data object's interface. Setting data, enumerating formats and advise
// connections are refused, and output pointers are cleared on refusal so that callers do not
// release garbage.
TEST(TextDataObjectTest, RefusesWhatItCannotServe)
{
    TextDataObject* object = CreateTextDataObject(L"abc", CF_UNICODETEXT);
    ASSERT_NE(nullptr, object);
    struct Case {
        FORMATETC format;
        HRESULT expected;
    };
    // The checks run in this order: index, medium, format.
    const Case cases[] = {
        {{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, DV_E_LINDEX},
        {{CF_BITMAP, nullptr, DVASPECT_CONTENT, 2, TYMED_GDI}, DV_E_LINDEX},
        {{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, DV_E_TYMED},
        {{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI}, DV_E_TYMED},
        {{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_GDI}, DV_E_FORMATETC},
        {{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, S_OK},
    };
    for (const Case& c : cases) {
        FORMATETC format = c.format;
        EXPECT_EQ(c.expected, object->QueryGetData(&format)) << format.cfFormat << " " << format.tymed;
    }

    FORMATETC format {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium {};
    EXPECT_EQ(DV_E_FORMATETC, object->GetDataHere(&format, &medium));
    EXPECT_EQ(E_NOTIMPL, object->SetData(&format, &medium, FALSE));
    IEnumFORMATETC* formats = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(E_NOTIMPL, object->EnumFormatEtc(DATADIR_GET, &formats));
    EXPECT_EQ(nullptr, formats);
    DWORD connection = 0;
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, object->DAdvise(&format, 0, nullptr, &connection));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, object->DUnadvise(1));
    IEnumSTATDATA* advises = reinterpret_cast<IEnumSTATDATA*>(1);
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, object->EnumDAdvise(&advises));
    EXPECT_EQ(nullptr, advises);

    DVTARGETDEVICE device {};
    FORMATETC withDevice {CF_TEXT, &device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC canonical {};
    // The success code says that the canonical format is equivalent to the one asked for. The
    // target device is cleared, because the text does not depend on a device.
    EXPECT_EQ(DATA_S_SAMEFORMATETC, object->GetCanonicalFormatEtc(&withDevice, &canonical));
    EXPECT_EQ(CF_TEXT, canonical.cfFormat);
    EXPECT_EQ(nullptr, canonical.ptd);
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), canonical.tymed);

    void* unknown = nullptr;
    void* data = nullptr;
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(S_OK, object->QueryInterface(IID_IUnknown, &unknown));
    EXPECT_EQ(S_OK, object->QueryInterface(IID_IDataObject, &data));
    EXPECT_EQ(E_NOINTERFACE, object->QueryInterface(IID_IDropTarget, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(unknown, data);
    // One reference from creation and two from the successful queries make 3; the refused query
    // added none. The releases therefore answer 2, 1 and 0.
    EXPECT_EQ(2u, object->Release());
    EXPECT_EQ(1u, object->Release());
    EXPECT_EQ(0u, object->Release());
    EXPECT_EQ(0, GetLiveTextDataObjectCount());
}

}  // namespace
}  // namespace tesk
