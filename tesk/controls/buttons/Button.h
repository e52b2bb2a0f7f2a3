#pragma once

// The push button: a known-button command sent to its window, the default
// button of its tree (the one Enter presses), a system face or a five-frame
// background strip, an optional shield icon and a free Target text.

#include "tesk/base/WideString.h"
#include "tesk/controls/buttons/ButtonBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"

#include <cstdint>

namespace tesk {

struct NavigationControlHandlers;

enum KnownButton : int32_t {
    kKnownButtonNone = 0,
    kKnownButtonOk = IDOK,
    kKnownButtonCancel = IDCANCEL,
    kKnownButtonYes = IDYES,
    kKnownButtonNo = IDNO,
    kKnownButtonNext = 50,
    kKnownButtonBack = 51,
};

class Button : public ButtonBase {
public:
    // Asked before a button acts on a click; true when it took the click.
    using ClickHook = bool (*)(Button* button);

    Button() = default;
    ~Button() override;

    // The element type "Button" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Button);
    TESK_DECLARE_ELEMENT_PROPERTIES(Button);

    // One hook for the process; null removes it.
    static void SetClickHook(ClickHook hook);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void RefreshInheritedState() override;
    int32_t GetAccessibleRole() override;
    uint32_t GetAccessibleState() override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    void OnClick() override;
    void PaintContent(HDC dc, const Rect& content, bool highlighted) override;

    int32_t GetKnownButton() const { return knownButton_; }
    int32_t SetKnownButton(int32_t value);
    bool GetIsDefaultButton() const { return isDefaultButton_; }
    int32_t SetIsDefaultButton(bool value);
    bool GetHideBackground() const { return hideBackground_; }
    int32_t SetHideBackground(bool value);
    const wchar_t* GetBackgroundImageId() const { return backgroundImageId_.CStr(); }
    int32_t SetBackgroundImageId(const wchar_t* id);
    const wchar_t* GetTarget() const { return target_.CStr(); }
    int32_t SetTarget(const wchar_t* target);
    bool GetHasShield() const { return hasShield_; }
    int32_t SetHasShield(bool value);

    // This button is the one drawn and treated as the default now.
    bool IsCurrentDefault() const { return isCurrentDefault_; }
    void SetCurrentDefault(bool value);
    // Settles which button of the tree is the default after a change of this one.
    void UpdateDefaultButton();

protected:
    // The background strip, resolved from this element; empty when hidden.
    BitmapRef GetBackgroundBitmap();

private:
    void ReloadBackground();

    int32_t knownButton_ = kKnownButtonNone;
    bool isDefaultButton_ = false;
    bool isCurrentDefault_ = false;
    bool hideBackground_ = false;
    WideString backgroundImageId_;
    ImageSource backgroundImage_;
    WideString target_;
    bool hasShield_ = false;
};

// Enter presses buttons through these: a Button is a button, its
// current-default flag makes it the default, and a press is its OnClick.
void AddButtonNavigationHandlers(NavigationControlHandlers& handlers);

}  // namespace tesk
