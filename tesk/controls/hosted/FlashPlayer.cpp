/*
 * Keeps a copy of the movie settings and forwards them to the ActiveX player while one is alive. A
 * setter ignores an equal value, stores a new one and calls PassProperty, which turns the field
 * into a VARIANT for host_. Without a player only the field changes, and PassAllProperties
 * delivers the whole set later. Layout, visibility, enabling, focus and accelerators are handed to
 * host_, after the base class where it takes part. The player calls back into site_, so the
 * destructor releases the player before it detaches the site.
 */
#include "tesk/controls/hosted/FlashPlayer.h"

#include "tesk/base/NameValueTable.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/controls/hosted/ComVariant.h"
#include "tesk/controls/hosted/FlashPlayerSite.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

using AllowNetworkingAdapter = EnumAdapter<kAllowNetworkingNames>;
using QualityAdapter = EnumAdapter<kFlashQualityNames>;
using ScaleAdapter = EnumAdapter<kFlashScaleNames>;

const PropertyEntry kFlashPlayerProperties[] = {
    MakeProperty<TextAdapter, &FlashPlayer::SetMovie, &FlashPlayer::GetMovie>(L"Movie"),
    MakeProperty<TextAdapter, &FlashPlayer::SetBase, &FlashPlayer::GetBase>(L"Base"),
    MakeProperty<TextAdapter, &FlashPlayer::SetFlashVars, &FlashPlayer::GetFlashVars>(L"FlashVars"),
    MakeProperty<ColorAdapter, &FlashPlayer::SetBackgroundColor, &FlashPlayer::GetBackgroundColor>(L"BackgroundColor"),
    MakeProperty<BoolAdapter, &FlashPlayer::SetLoop, &FlashPlayer::GetLoop>(L"Loop"),
    MakeProperty<BoolAdapter, &FlashPlayer::SetAllowFullScreen, &FlashPlayer::GetAllowFullScreen>(L"AllowFullScreen"),
    MakeProperty<AllowNetworkingAdapter, &FlashPlayer::SetAllowNetworking, &FlashPlayer::GetAllowNetworking>(
        L"AllowNetworking"),
    MakeProperty<QualityAdapter, &FlashPlayer::SetQuality, &FlashPlayer::GetQuality>(L"Quality"),
    MakeProperty<ScaleAdapter, &FlashPlayer::SetScale, &FlashPlayer::GetScale>(L"Scale"),
};
constexpr PropertyTable kFlashPlayerPropertyTable = MakePropertyTable(kFlashPlayerProperties);

const wchar_t* NameIn(const NameTable& table, int32_t value)
{
    return LookupNameByValue(value, table.entries, table.count);
}

}  // namespace

// The allocation may leave site_ null, which Create checks for. The object is still unfinished
// when host_ receives its pointer.
FlashPlayer::FlashPlayer() : site_(new (std::nothrow) FlashPlayerSite(this)), host_(this) {}

FlashPlayer::~FlashPlayer()
{
    // While this object is whole: the player may still call its site.
    host_.DestroyWindows();
    // Finds nothing left to release if destroying the windows has already emptied player_.
    host_.ReleasePlayer();
    // The site is reference counted and may outlive this element in other hands, so its link back
    // is cut before the element goes.
    if (FlashPlayerSite* site = site_.Get())
        site->DetachHost();
}

TESK_DEFINE_ELEMENT_TYPE(FlashPlayer, Element);
TESK_DEFINE_ELEMENT_REGISTRATION(FlashPlayer, false);
TESK_DEFINE_ELEMENT_PROPERTIES(FlashPlayer, Element, kFlashPlayerPropertyTable);

Element* FlashPlayer::Create()
{
    auto* player = new (std::nothrow) FlashPlayer;
    // An element without a site could never host the player, so this counts as a failed creation.
    // The delete runs the destructor, which copes with the null site.
    if (player && !player->GetSite()) {
        delete player;
        return nullptr;
    }
    return player;
}

int32_t FlashPlayer::StoreText(WideString& member, const wchar_t* text, PlayerProperty property)
{
    // Equal text is not sent again, so setting the current movie a second time does not pass it to
    // the player anew.
    if (StrEquals(member.CStr(), text))
        return kErrorNone;
    if (!member.Assign(text))
        return kErrorOutOfMemory;
    PassProperty(property);
    return kErrorNone;
}

int32_t FlashPlayer::StoreInt(int32_t& member, int32_t value, PlayerProperty property)
{
    // The range is not checked here. A value for which PassProperty finds no name is kept in the
    // field but not sent.
    if (member != value) {
        member = value;
        PassProperty(property);
    }
    return kErrorNone;
}

int32_t FlashPlayer::SetMovie(const wchar_t* movie)
{
    return StoreText(movie_, movie, PlayerProperty::Movie);
}

int32_t FlashPlayer::SetBase(const wchar_t* base)
{
    return StoreText(base_, base, PlayerProperty::Base);
}

int32_t FlashPlayer::SetFlashVars(const wchar_t* flashVars)
{
    return StoreText(flashVars_, flashVars, PlayerProperty::FlashVars);
}

int32_t FlashPlayer::SetBackgroundColor(ColorValue color)
{
    // The player has no transparent background colour.
    if (color.IsTransparent())
        return kErrorInvalidValue;
    if (!backgroundColor_.SameColor(color)) {
        backgroundColor_ = color;
        PassProperty(PlayerProperty::BackgroundColor);
    }
    return kErrorNone;
}

int32_t FlashPlayer::SetLoop(bool loop)
{
    if (loop_ != loop) {
        loop_ = loop;
        PassProperty(PlayerProperty::Loop);
    }
    return kErrorNone;
}

int32_t FlashPlayer::SetAllowFullScreen(bool allow)
{
    if (allowFullScreen_ != allow) {
        allowFullScreen_ = allow;
        PassProperty(PlayerProperty::AllowFullScreen);
    }
    return kErrorNone;
}

int32_t FlashPlayer::SetAllowNetworking(int32_t allowNetworking)
{
    return StoreInt(allowNetworking_, allowNetworking, PlayerProperty::AllowNetworking);
}

int32_t FlashPlayer::SetQuality(int32_t quality)
{
    return StoreInt(quality_, quality, PlayerProperty::Quality);
}

int32_t FlashPlayer::SetScale(int32_t scale)
{
    return StoreInt(scale_, scale, PlayerProperty::Scale);
}

LONG FlashPlayer::ToPlayerColor(ColorValue color)
{
    // COLORREF is 0x00BBGGRR (plus a palette flag in the high byte); the
    // player wants 0x00RRGGBB.
    const COLORREF value = color.ToColorRef();
    // Red 0x11, green 0x22 and blue 0x33 arrive as 0x00332211 and leave as 0x00112233. Taking the
    // three channels one by one also drops the high byte.
    return static_cast<LONG>((GetRValue(value) << 16) | (GetGValue(value) << 8) | GetBValue(value));
}

void FlashPlayer::PassProperty(PlayerProperty property)
{
    if (!GetPlayer())
        return;
    OwnedVariant value;
    const wchar_t* name = nullptr;
    // Set only for the three enumerated properties, whose values travel as text names; for the
    // others the switch fills value directly.
    const wchar_t* enumerationName = nullptr;
    switch (property) {
    case PlayerProperty::Movie:
        name = L"Movie";
        value.SetText(movie_.CStr());
        break;
    case PlayerProperty::Base:
        name = L"Base";
        value.SetText(base_.CStr());
        break;
    case PlayerProperty::FlashVars:
        name = L"FlashVars";
        value.SetText(flashVars_.CStr());
        break;
    case PlayerProperty::BackgroundColor:
        name = L"BackgroundColor";
        value.SetInt(ToPlayerColor(backgroundColor_));
        break;
    case PlayerProperty::Loop:
        name = L"Loop";
        value.SetBool(loop_);
        break;
    case PlayerProperty::AllowFullScreen:
        name = L"AllowFullScreen";
        // This flag goes as the word true or false, unlike Loop, which goes as a VARIANT_BOOL.
        value.SetText(allowFullScreen_ ? L"true" : L"false");
        break;
    case PlayerProperty::AllowNetworking:
        name = L"AllowNetworking";
        enumerationName = NameIn(kAllowNetworkingNames, allowNetworking_);
        break;
    case PlayerProperty::Quality:
        // The player's name differs from the markup name: its Quality property takes a number,
        // while Quality2 takes the text sent here.
        name = L"Quality2";
        enumerationName = NameIn(kFlashQualityNames, quality_);
        break;
    case PlayerProperty::Scale:
        name = L"Scale";
        enumerationName = NameIn(kFlashScaleNames, scale_);
        break;
    }
    if (enumerationName) {
        if (!*enumerationName)
            return;
        value.SetText(enumerationName);
    }
    // VT_EMPTY means that no value was made, because the text could not be copied or the lookup
    // gave null. The property is then left out, so the player keeps the setting it has.
    if (name && value.Get()->vt != VT_EMPTY)
        host_.PutPlayerProperty(name, value.Get());
}

void FlashPlayer::PassAllProperties()
{
    // The list is written out by hand, so a new PlayerProperty needs a place here as well as a
    // case in PassProperty.
    for (const PlayerProperty property : {PlayerProperty::Base, PlayerProperty::FlashVars,
             PlayerProperty::BackgroundColor, PlayerProperty::Loop, PlayerProperty::AllowFullScreen,
             PlayerProperty::AllowNetworking, PlayerProperty::Quality, PlayerProperty::Scale, PlayerProperty::Movie})
        PassProperty(property);
}

void FlashPlayer::Arrange(const Rect& rect)
{
    // The base class goes first because host_ is placed over the owner's content, which has to be
    // the newly arranged one.
    Element::Arrange(rect);
    RepositionChildHwnds();
}

void FlashPlayer::RepositionChildHwnds()
{
    host_.PlaceOverOwnerContent();
}

void FlashPlayer::OnHostWindowChanged()
{
    host_.CreateWindows();
}

HWND FlashPlayer::GetOwnHwnd() const
{
    return host_.GetControlWindow();
}

bool FlashPlayer::WantsTabKey() const
{
    return true;
}

bool FlashPlayer::WantsEnterKey() const
{
    return true;
}

bool FlashPlayer::WantsCharacters() const
{
    return true;
}

bool FlashPlayer::PreTranslateMessage(MSG* message)
{
    return host_.TranslateAccelerator(message);
}

void FlashPlayer::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    // OnCollapsedChanged ends in the same call, as either state can hide the player's window.
    host_.SyncVisibility();
}

void FlashPlayer::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    host_.SyncEnabled();
}

void FlashPlayer::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    host_.SyncVisibility();
}

void FlashPlayer::OnGotFocus()
{
    // Activation hands the player its client site, so without a site gaining focus does nothing
    // here. OnLostFocus undoes the activation and needs no site.
    if (FlashPlayerSite* site = site_.Get())
        host_.UiActivate(site->AsClientSite());
}

void FlashPlayer::OnLostFocus()
{
    host_.UiDeactivate();
}

}  // namespace tesk
