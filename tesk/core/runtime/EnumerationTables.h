#pragma once

// The name tables of the framework's enumerated properties. Names match
// exactly, case included; the order of the rows is the order names are found.

#include "tesk/base/NameValueTable.h"

#include <cstdint>

namespace tesk {

struct NameTable {
    const NameValueEntry* entries;
    int32_t count;
};

enum LayoutDirection : int32_t {
    kLayoutDirectionInherited = 0,
    kLayoutDirectionLeftToRight = 1,
    kLayoutDirectionRightToLeft = 2,
};

extern const NameTable kFontWeightNames;          // FontWeight
extern const NameTable kTextClippingNames;        // TextClipping (Text)
extern const NameTable kLayoutDirectionNames;     // LayoutDirection
extern const NameTable kBackgroundGradientNames;  // BackgroundGradient (Panel)
extern const NameTable kHorizontalAlignmentNames;
extern const NameTable kVerticalAlignmentNames;
extern const NameTable kStretchModeNames;      // HorizontalStretchMode, VerticalStretchMode (Image)
extern const NameTable kAnimationModeNames;    // AnimationMode (Image)
extern const NameTable kKnownButtonNames;      // KnownButton (Button), EscapeKeyAction (WindowBase)
extern const NameTable kScrollBarsNames;       // ScrollBars (MultiLineEdit)
extern const NameTable kTitleBarStyleNames;    // TitleBarStyle (Window)
extern const NameTable kAllowNetworkingNames;  // AllowNetworking (FlashPlayer)
extern const NameTable kFlashQualityNames;     // Quality (FlashPlayer)
extern const NameTable kFlashScaleNames;       // Scale (FlashPlayer)
extern const NameTable kFadeModeNames;         // FadeMode (CrossFadePanel)
extern const NameTable kArrowPlacementNames;   // ArrowPlacement (SpeechBubble)

}  // namespace tesk
