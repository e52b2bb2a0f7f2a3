#pragma once

// The Flash movie element: it hosts the Flash player ActiveX control in place,
// is its container and passes it nine properties (the movie, its base and
// variables, background, looping, full screen, networking, quality and
// scale). The player's events are received and ignored. With no player on the
// system the element shows nothing and reports no error. The program must
// have initialised OLE on the UI thread before the element gets a window.

#include "tesk/base/WideString.h"
#include "tesk/controls/hosted/FlashPlayerHwnd.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class FlashPlayerSite;

class FlashPlayer : public Element {
public:
    // The properties in the order a new player receives them: the movie last,
    // so that it loads with everything else already set.
    enum class PlayerProperty : int32_t {
        Base,
        FlashVars,
        BackgroundColor,
        Loop,
        AllowFullScreen,
        AllowNetworking,
        Quality,
        Scale,
        Movie,
    };

    FlashPlayer();
    ~FlashPlayer() override;

    // The element type "FlashPlayer" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(FlashPlayer);
    TESK_DECLARE_ELEMENT_PROPERTIES(FlashPlayer);

    void Arrange(const Rect& rect) override;
    void RepositionChildHwnds() override;
    void OnHostWindowChanged() override;
    // The player's window.
    HWND GetOwnHwnd() const override;
    bool WantsTabKey() const override;
    bool WantsEnterKey() const override;
    bool WantsCharacters() const override;
    // The player's own accelerators first.
    bool PreTranslateMessage(MSG* message) override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnGotFocus() override;
    void OnLostFocus() override;

    // Each setter stores a changed value and passes it to a live player.
    const wchar_t* GetMovie() const { return movie_.CStr(); }
    int32_t SetMovie(const wchar_t* movie);
    const wchar_t* GetBase() const { return base_.CStr(); }
    int32_t SetBase(const wchar_t* base);
    const wchar_t* GetFlashVars() const { return flashVars_.CStr(); }
    int32_t SetFlashVars(const wchar_t* flashVars);
    ColorValue GetBackgroundColor() const { return backgroundColor_; }
    // Transparent is refused with kErrorInvalidValue.
    int32_t SetBackgroundColor(ColorValue color);
    bool GetLoop() const { return loop_; }
    int32_t SetLoop(bool loop);
    bool GetAllowFullScreen() const { return allowFullScreen_; }
    int32_t SetAllowFullScreen(bool allow);
    // "All" 0, "Internal" 1, "None" 2.
    int32_t GetAllowNetworking() const { return allowNetworking_; }
    int32_t SetAllowNetworking(int32_t allowNetworking);
    // "Low" 0 ... "Best" 5.
    int32_t GetQuality() const { return quality_; }
    int32_t SetQuality(int32_t quality);
    // "ShowAll" 0, "NoBorder" 1, "ExactFit" 2.
    int32_t GetScale() const { return scale_; }
    int32_t SetScale(int32_t scale);

    // Passes one property, or all in order, to the player; nothing without one.
    void PassProperty(PlayerProperty property);
    void PassAllProperties();
    // The colour as the player takes it: 0x00RRGGBB.
    static LONG ToPlayerColor(ColorValue color);

    FlashPlayerSite* GetSite() const { return site_.Get(); }
    FlashPlayerHwnd& GetControlHost() { return host_; }
    IDispatch* GetPlayer() const { return host_.GetPlayer(); }

private:
    int32_t StoreText(WideString& member, const wchar_t* text, PlayerProperty property);
    int32_t StoreInt(int32_t& member, int32_t value, PlayerProperty property);

    ComPointer<FlashPlayerSite> site_;
    WideString movie_;
    WideString base_;
    WideString flashVars_;
    ColorValue backgroundColor_ {0xFFFFFF};
    bool loop_ = false;
    bool allowFullScreen_ = true;
    int32_t allowNetworking_ = 0;
    int32_t quality_ = 2;
    int32_t scale_ = 0;
    FlashPlayerHwnd host_;
};

}  // namespace tesk
