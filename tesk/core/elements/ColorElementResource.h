#pragma once

// A colour resource. It keeps resolved red, green and blue bytes, not a
// ColorValue, so a reference to a named colour cannot make a chain of lookups.

#include "tesk/core/elements/ElementResource.h"
#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>

namespace tesk {

class ColorElementResource : public ElementResource {
public:
    ColorElementResource() noexcept : ElementResource(kResourceColor) {}

    BYTE GetRed() const { return red_; }
    BYTE GetGreen() const { return green_; }
    BYTE GetBlue() const { return blue_; }
    bool IsTransparent() const { return transparent_ != 0; }
    // kErrorCannotChangeNow once frozen. A named colour stores black.
    int32_t SetColor(ColorValue color);

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;

private:
    BYTE red_ = 0;
    BYTE green_ = 0;
    BYTE blue_ = 0;
    BYTE transparent_ = 1;
};

}  // namespace tesk
