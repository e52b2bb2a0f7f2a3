#pragma once

// The off-screen blend shared by the fading panels: each child of a fade is
// painted over a copy of what the DC already shows and blended back at its
// own constant alpha, so two children cross-fade without either knowing.

#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/runtime/Geometry.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class Element;

struct FadeLayer {
    Element* child;  // null, hidden or collapsed layers are skipped
    BYTE alpha;
};

// Blends the layers in order over the content rectangle of dc. The buffer
// grows to the content size and is kept for the next frame. False, with
// nothing painted, when the memory DC or the buffer cannot be made.
bool PaintFadeLayers(HDC dc, DibSection& buffer, const Rect& content, const FadeLayer* layers, int32_t count);

}  // namespace tesk
