/*
 * Checks how the FlashPlayer element hosts a player object, mostly against a fake that writes each
 * call it receives into a journal. A test shows the element in a window, usually clears the
 * journal, acts on the element or its site, and then compares the recorded calls with an exact
 * list, so order and repetition count as much as content. The site tests call the container
 * interfaces directly, as a player would, including after the element has gone. The last fixture
 * uses no fake and relies on the system's own refusal to create the class.
 */
#include "tesk/controls/hosted/FlashPlayer.h"

#include "tesk/controls/hosted/ActiveXIds.h"
#include "tesk/controls/hosted/FlashPlayerSite.h"
#include "tesk/controls/tests/ActiveXHostFixture.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <gtest/gtest.h>

#include <docobj.h>
#include <objbase.h>
#include <ocidl.h>
#include <servprov.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::ActiveXHostTest;
using tesk_test::FakeFlashPlayer;
using tesk_test::FakeHolder;
using tesk_test::Narrow;
using tesk_test::PumpMessages;
using tesk_test::RectText;

// Ties one fake player to each test. The window, the class factory and the message pumping come
// from the base fixture, so a test only has to call ShowPlayer and read the fake's journal.
class FlashPlayerTest : public ActiveXHostTest {
protected:
    // Returns a borrowed pointer: tests that drop window_ lose the element with it and must not
    // use the pointer afterwards. Activation is already in the journal on return, so a test
    // interested in later calls clears the journal first.
    FlashPlayer* ShowPlayer(const wchar_t* movie = nullptr)
    {
        // The fake has to be on offer before the element is shown, because showing it is what
        // makes the element ask the factory for a player.
        factory_->Offer(fake_.Unknown());
        auto* player = new FlashPlayer;
        if (movie) {
            // The movie is set while there is no player yet, so it is only stored here and reaches
            // the fake during activation.
            EXPECT_EQ(kErrorNone, player->SetProperty(L"Movie", movie));
        }
        ShowAlone(player);
        return player;
    }

    FakeHolder<FakeFlashPlayer> fake_;
};

TEST_F(FlashPlayerTest, ThePlayerIsActivatedInPlaceAndGetsEveryPropertyMovieLast)
{
    FlashPlayer* player = ShowPlayer(L"intro.swf");

    // Exactly one request also shows that activation does not create the object a second time.
    ASSERT_EQ(1u, factory_->requestedClasses.size());
    EXPECT_TRUE(factory_->requestedClasses[0] == kClsidShockwaveFlash);
    EXPECT_TRUE(factory_->requestedInterfaces[0] == kIidShockwaveFlash);
    // The order is part of the check. The player is activated before layout has given it a size,
    // which is why the first rectangles are empty and the real 200 x 120 comes at the end. Movie
    // is put after the other properties, so those are already in place when the movie is set.
    const std::vector<std::string> expected = {"InitNew", "put Menu=0", "SetClientSite", "DoVerb -5 0,0,0,0",
        "SetObjectRects 0,0,0,0 0,0,0,0", "Advise D27CDB6D-AE6D", "put Base=\"\"", "put FlashVars=\"\"",
        "put BackgroundColor=0xFFFFFF", "put Loop=0", "put AllowFullScreen=\"true\"", "put AllowNetworking=\"All\"",
        "put Quality2=\"AutoHigh\"", "put Scale=\"ShowAll\"", "put Movie=\"intro.swf\"",
        "SetObjectRects 0,0,200,120 0,0,200,120"};
    EXPECT_EQ(expected, fake_->journal);
    EXPECT_TRUE(fake_->sinkInterface == kDiidShockwaveFlashEvents);

    // Two windows are nested here: the wrapper belongs to the control host, and the player's
    // window is its child. The element reports the inner one as its own window.
    const HWND wrapper = player->GetControlHost().GetWrapperWindow();
    EXPECT_EQ(fake_->window, player->GetOwnHwnd());
    EXPECT_EQ(wrapper, GetParent(fake_->window));
    EXPECT_TRUE(player->WantsTabKey() && player->WantsEnterKey() && player->WantsCharacters());

    // The window context the player was given: the site as frame and
    // document window, the host window as the frame window.
    ASSERT_NE(nullptr, fake_->contextFrame.Get());
    EXPECT_TRUE(IsSameComObject(fake_->contextFrame.Get(), player->GetSite()->AsClientSite()));
    EXPECT_EQ(window_->GetWindow(), fake_->contextFrameInfo.hwndFrame);
    EXPECT_FALSE(fake_->contextFrameInfo.fMDIApp);
    EXPECT_EQ(nullptr, fake_->contextFrameInfo.haccel);
    EXPECT_EQ(0u, fake_->contextFrameInfo.cAccelEntries);
    EXPECT_EQ("0,0,0,0", RectText(fake_->contextPosition));
}

// Runs a table of assignments on one live player and compares three things per row: the result
// code, the text read back, and the calls that reached the player.
TEST_F(FlashPlayerTest, PropertiesAreParsedFormattedAndPassedWhenTheyChange)
{
    FlashPlayer* player = ShowPlayer(L"intro.swf");
    // A refused value has an error in result, the previous text in readBack and an empty calls
    // list.
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        int32_t result;
        const wchar_t* readBack;
        std::vector<std::string> calls;
    };
    // The rows run in order on the same player, so each depends on those before it. "Transparent"
    // is refused and reads back "#102030" from the row above, and the second Loop "true" makes no
    // call because the value is unchanged. Moving or removing a row changes what later rows must
    // expect. Loop travels as a VARIANT_BOOL, hence -1 for true.
    const Case cases[] = {
        {L"Movie", L"intro.swf", kErrorNone, L"intro.swf", {}},  // the same movie is not reloaded
        {L"Movie", L"main.swf", kErrorNone, L"main.swf", {"put Movie=\"main.swf\""}},
        {L"Base", L"http://example.test/", kErrorNone, L"http://example.test/", {"put Base=\"http://example.test/\""}},
        {L"FlashVars", L"a=1&b=2", kErrorNone, L"a=1&b=2", {"put FlashVars=\"a=1&b=2\""}},
        {L"BackgroundColor", L"Red", kErrorNone, L"Red", {"put BackgroundColor=0xFF0000"}},
        {L"BackgroundColor", L"#102030", kErrorNone, L"#102030", {"put BackgroundColor=0x102030"}},
        {L"BackgroundColor", L"Transparent", kErrorInvalidValue, L"#102030", {}},
        {L"Loop", L"true", kErrorNone, L"true", {"put Loop=-1"}},
        {L"Loop", L"true", kErrorNone, L"true", {}},
        {L"AllowFullScreen", L"false", kErrorNone, L"false", {"put AllowFullScreen=\"false\""}},
        {L"AllowNetworking", L"Internal", kErrorNone, L"Internal", {"put AllowNetworking=\"Internal\""}},
        {L"AllowNetworking", L"internal", kErrorInvalidValue, L"Internal", {}},
        {L"Quality", L"Best", kErrorNone, L"Best", {"put Quality2=\"Best\""}},
        {L"Quality", L"Ultra", kErrorInvalidValue, L"Best", {}},
        {L"Scale", L"ExactFit", kErrorNone, L"ExactFit", {"put Scale=\"ExactFit\""}},
        {L"Scale", L"NoBorder", kErrorNone, L"NoBorder", {"put Scale=\"NoBorder\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name) + " = " + Narrow(c.text));
        // Clearing per row keeps calls from earlier assignments out of the comparison.
        fake_->journal.clear();
        EXPECT_EQ(c.result, player->SetProperty(c.name, c.text));
        EXPECT_EQ(c.calls, fake_->journal);
        WideString value;
        ASSERT_TRUE(player->GetProperty(c.name, value));
        EXPECT_EQ(std::wstring(c.readBack), value.CStr());
    }
}

TEST_F(FlashPlayerTest, DefaultsAndPropertyNames)
{
    // This element is never shown, so no player is created and the values come from the element's
    // own storage.
    FlashPlayer player;
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } defaults[] = {
        {L"Movie", L""},
        {L"Base", L""},
        {L"FlashVars", L""},
        {L"BackgroundColor", L"White"},
        {L"Loop", L"false"},
        {L"AllowFullScreen", L"true"},
        {L"AllowNetworking", L"All"},
        {L"Quality", L"AutoHigh"},
        {L"Scale", L"ShowAll"},
    };
    PointerArray names;
    player.EnumPropertyNames(names);
    // Only a lower bound, since names from base classes may follow; the element's own nine must
    // come first and in this order.
    ASSERT_LE(9, names.GetCount());
    for (int32_t index = 0; index < 9; ++index) {
        SCOPED_TRACE(Narrow(defaults[index].name));
        EXPECT_EQ(std::wstring(defaults[index].name), static_cast<const wchar_t*>(names.At(index)));
        WideString value;
        ASSERT_TRUE(player.GetProperty(defaults[index].name, value));
        EXPECT_EQ(std::wstring(defaults[index].value), value.CStr());
    }
    EXPECT_STREQ(L"FlashPlayer", player.GetTypeName());
    EXPECT_EQ(&player, player.QueryType(FlashPlayer::GetClassTypeId()));
    // No player: the values are only stored.
    EXPECT_EQ(kErrorNone, player.SetProperty(L"Movie", L"later.swf"));
    // The player's colour has red in the high byte: 0x12, 0x34, 0x56 becomes 0x123456, whereas a
    // COLORREF of the same colour would be 0x563412.
    EXPECT_EQ(0x00FF0000, FlashPlayer::ToPlayerColor(ColorValue::FromRgb(0xFF, 0, 0)));
    EXPECT_EQ(0x00123456, FlashPlayer::ToPlayerColor(ColorValue::FromRgb(0x12, 0x34, 0x56)));
}

TEST_F(FlashPlayerTest, ACollapsedPlayerGetsAnEmptyRectangleAtItsCorner)
{
    FlashPlayer* player = ShowPlayer();
    // Activation also records an empty SetObjectRects, so without this the check below could be
    // met by the old entry instead of the collapse.
    fake_->journal.clear();
    ASSERT_EQ(kErrorNone, player->SetCollapsed(true));
    window_->RequestLayout();
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(player->GetControlHost().GetWrapperWindow()));
    ASSERT_FALSE(fake_->JournalOf("SetObjectRects").empty());
    EXPECT_EQ("SetObjectRects 0,0,0,0 0,0,0,0", fake_->JournalOf("SetObjectRects").back());
}

// Moves focus onto the element and off again, then hands it a key message directly. The single
// journal comparison at the end covers all three steps and their order.
TEST_F(FlashPlayerTest, FocusAndKeysGoToThePlayer)
{
    FlashPlayer* player = ShowPlayer();
    fake_->journal.clear();
    SetFocusElement(player);
    SetFocusElement(nullptr);
    MSG message = {fake_->window, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // The fake's answer decides the result: S_OK means the player used the key, so
    // PreTranslateMessage must return true. The 256 in the journal is WM_KEYDOWN.
    fake_->translateAcceleratorResult = S_OK;
    EXPECT_TRUE(player->PreTranslateMessage(&message));
    EXPECT_EQ(
        (std::vector<std::string> {"DoVerb -4 null", "UIDeactivate", "TranslateAccelerator 256"}), fake_->journal);
    Point at(0, 0);
    EXPECT_TRUE(player->OnMouseWheel(120, &at, player)) << "the wheel bubbles on";
}

TEST_F(FlashPlayerTest, ThePlayerIsDeactivatedClosedAndReleasedWhenTheElementGoes)
{
    ShowPlayer();
    fake_->journal.clear();
    // Destroying the window takes the element with it. The event connection is cut first and the
    // client site is cleared before Close, so the journal order is the shutdown order the element
    // must keep.
    window_.reset();
    PumpMessages();
    EXPECT_EQ((std::vector<std::string> {
                  "Unadvise 90", "UIDeactivate", "InPlaceDeactivate", "SetClientSite null", "Close 1"}),
        fake_->journal);
    EXPECT_EQ(nullptr, fake_->site.Get());
}

// Queries the site for each interface and then calls the methods a player may use, checking the
// exact codes for what the container declines.
TEST_F(FlashPlayerTest, TheSiteAnswersAsAContainerWithoutMenusOrToolSpace)
{
    FlashPlayer* player = ShowPlayer();
    FlashPlayerSite* site = player->GetSite();
    const struct {
        IID iid;
        bool answered;
    } interfaces[] = {
        {IID_IUnknown, true},
        {IID_IOleClientSite, true},
        {IID_IOleWindow, true},
        {IID_IOleInPlaceSite, true},
        {IID_IOleControlSite, true},
        {IID_IOleInPlaceFrame, true},
        {IID_IOleInPlaceUIWindow, true},
        {IID_IOleContainer, true},
        {IID_IParseDisplayName, true},
        {IID_IServiceProvider, true},
        {IID_IOleCommandTarget, true},
        {IID_IDispatch, true},
        {kDiidShockwaveFlashEvents, true},
        {IID_IOleInPlaceActiveObject, false},
        {kIidShockwaveFlash, false},
    };
    for (const auto& entry : interfaces) {
        SCOPED_TRACE(entry.iid.Data1);
        ComPointer<IUnknown> object;
        EXPECT_EQ(entry.answered ? S_OK : E_NOINTERFACE,
            site->QueryInterface(entry.iid, reinterpret_cast<void**>(object.Put())));
        if (object) {
            // COM identity: whichever interface was asked for, its IUnknown must be that of the
            // one site object.
            EXPECT_TRUE(IsSameComObject(object.Get(), site->AsClientSite()));
        }
    }

    ComPointer<IOleInPlaceFrame> frame;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleInPlaceFrame, reinterpret_cast<void**>(frame.Put())));
    HWND window = nullptr;
    EXPECT_EQ(S_OK, frame->GetWindow(&window));
    EXPECT_EQ(player->GetControlHost().GetWrapperWindow(), window);
    RECT border = {};
    BORDERWIDTHS widths = {};
    EXPECT_EQ(INPLACE_E_NOTOOLSPACE, frame->GetBorder(&border));
    EXPECT_EQ(INPLACE_E_NOTOOLSPACE, frame->RequestBorderSpace(&widths));
    EXPECT_EQ(E_UNEXPECTED, frame->SetBorderSpace(&widths));
    EXPECT_EQ(E_NOTIMPL, frame->InsertMenus(nullptr, nullptr));
    EXPECT_EQ(S_OK, frame->SetStatusText(L"loading"));
    EXPECT_EQ(S_FALSE, frame->TranslateAccelerator(nullptr, 0));

    ComPointer<IOleControlSite> controlSite;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(controlSite.Put())));
    EXPECT_EQ(S_FALSE, controlSite->TranslateAccelerator(nullptr, 0));
    EXPECT_EQ(S_OK, controlSite->OnFocus(TRUE));
    EXPECT_EQ(E_NOTIMPL, controlSite->LockInPlaceActive(TRUE));

    ComPointer<IServiceProvider> services;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(services.Put())));
    ComPointer<IUnknown> service;
    EXPECT_EQ(E_NOTIMPL,
        services->QueryService(kSidElementBehaviorFactory, IID_IUnknown, reinterpret_cast<void**>(service.Put())));

    ComPointer<IOleCommandTarget> target;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(target.Put())));
    // The flag starts as supported so that the zero below proves QueryStatus cleared it, rather
    // than left it untouched.
    OLECMD command = {1, OLECMDF_SUPPORTED};
    EXPECT_EQ(OLECMDERR_E_NOTSUPPORTED, target->QueryStatus(nullptr, 1, &command, nullptr));
    EXPECT_EQ(0u, command.cmdf);
    EXPECT_EQ(OLECMDERR_E_UNKNOWNGROUP, target->QueryStatus(&kCgidDocHostCommandHandler, 1, &command, nullptr));
    EXPECT_EQ(OLECMDERR_E_UNKNOWNGROUP, target->Exec(&kCgidDocHostCommandHandler, 40, 0, nullptr, nullptr));

    // The frame information must be at least the 32-bit size.
    ComPointer<IOleInPlaceSite> inPlaceSite;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(inPlaceSite.Put())));
    // Non-null start values show that the failing call resets both out pointers, so a caller never
    // releases a leftover.
    IOleInPlaceFrame* contextFrame = reinterpret_cast<IOleInPlaceFrame*>(1);
    IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    RECT position = {}, clip = {};
    OLEINPLACEFRAMEINFO info = {};
    // Five 4-byte fields make 20 bytes in a 32-bit caller, so 19 is just too short and 20 is the
    // smallest accepted size, even where the local structure is larger.
    info.cb = 19;
    EXPECT_EQ(E_INVALIDARG, inPlaceSite->GetWindowContext(&contextFrame, &document, &position, &clip, &info));
    EXPECT_EQ(nullptr, contextFrame);
    EXPECT_EQ(nullptr, document);
    info.cb = 20;
    EXPECT_EQ(S_OK, inPlaceSite->GetWindowContext(&contextFrame, &document, &position, &clip, &info));
    EXPECT_EQ("0,0,200,120", RectText(position));
    ASSERT_NE(nullptr, contextFrame);
    ASSERT_NE(nullptr, document);
    // A successful GetWindowContext hands out a reference on each interface, which the caller has
    // to give back.
    contextFrame->Release();
    document->Release();

    // Events are taken and ignored.
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(S_OK, fake_->Fire(0x7A6, {}));
    EXPECT_EQ(S_OK, site->Invoke(-609, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, site->Invoke(-609, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(FlashPlayerTest, ALateCallFromThePlayerFindsNoElement)
{
    FlashPlayer* player = ShowPlayer();
    // This extra reference keeps the site alive after the element is destroyed, which is the
    // situation of a player that calls back late.
    ComPointer<IOleInPlaceSite> kept;
    ASSERT_EQ(S_OK, player->GetSite()->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(kept.Put())));
    window_.reset();
    PumpMessages();

    // The bogus handle, like the filled position and hwndFrame further down, shows that the
    // detached site overwrites its outputs instead of leaving them alone.
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(E_FAIL, kept->GetWindow(&window));
    EXPECT_EQ(nullptr, window);
    EXPECT_EQ(S_OK, kept->OnUIActivate());
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position = {1, 1, 1, 1}, clip = {};
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof(info);
    info.hwndFrame = reinterpret_cast<HWND>(1);
    EXPECT_EQ(S_OK, kept->GetWindowContext(&frame, &document, &position, &clip, &info));
    EXPECT_EQ(nullptr, info.hwndFrame);
    EXPECT_EQ("0,0,0,0", RectText(position));
    frame->Release();
    document->Release();
    // The references from GetWindowContext are already released, so dropping this last one must
    // bring the count of live sites to zero.
    kept.Assign(nullptr);
    EXPECT_EQ(0, ActiveXHostSite::GetLiveCount());
}

// The test prefix has no Flash player: the system's own answer is the path a
// user without one takes.
class FlashPlayerWithoutPlayerTest : public tesk_test::HostedControlTest {};

// Shows the element where class creation fails and checks that it still stores properties, has no
// windows and takes focus changes without a player.
TEST_F(FlashPlayerWithoutPlayerTest, WithoutAPlayerTheElementShowsNothingAndReportsNoError)
{
    // Confirms the precondition first: with a registered player the rest of the test would say
    // nothing about the missing one.
    IUnknown* unknown = nullptr;
    ASSERT_EQ(REGDB_E_CLASSNOTREG,
        CoCreateInstance(kClsidShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER, kIidShockwaveFlash,
            reinterpret_cast<void**>(&unknown)))
        << "a Flash player is registered here";

    auto* player = new FlashPlayer;
    EXPECT_EQ(kErrorNone, player->SetProperty(L"Movie", L"intro.swf"));
    player->SetFillHorizontal(true);
    player->SetFillVertical(true);
    CreateWindowWith(player);
    EXPECT_EQ(nullptr, player->GetOwnHwnd());
    EXPECT_EQ(nullptr, player->GetControlHost().GetWrapperWindow());
    EXPECT_EQ(nullptr, player->GetPlayer());
    EXPECT_EQ(kErrorNone, player->SetProperty(L"Movie", L"other.swf"));
    EXPECT_EQ(kErrorNone, player->SetProperty(L"Quality", L"Low"));
    EXPECT_STREQ(L"other.swf", player->GetMovie());
    EXPECT_FALSE(player->PreTranslateMessage(nullptr));
    SetFocusElement(player);
    SetFocusElement(nullptr);
}

}  // namespace
}  // namespace tesk
