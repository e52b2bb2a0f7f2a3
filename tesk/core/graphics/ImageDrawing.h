#pragma once

// Drawing one part of a bitmap selected into a memory DC: plain, three-part
// (ends unscaled, middle stretched from one source column or row) and
// nine-grid. Sources are never scaled down: a smaller destination shows the
// top-left part of the source.

#include <windows.h>

namespace tesk {

// Nothing when a size is 0 or less or the constant alpha is 0. Opaque
// blends copy; per-pixel or constant alpha blends through AlphaBlendCompat.
void DrawImagePart(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend);
// The left and right source width / 2 columns unscaled at the edges, the
// middle source column stretched between them.
void DrawImageThreePartHorizontal(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend);
// The same with rows.
void DrawImageThreePartVertical(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend);
// Corners unscaled, edges stretched from the middle column and row, the
// middle pixel stretched over the centre.
void DrawImageNineGrid(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, const BLENDFUNCTION& blend);

}  // namespace tesk
