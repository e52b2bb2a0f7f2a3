#pragma once

// StretchBlt with a fast path for one-pixel sources (the stretched middles of
// nine-grid and three-part images) and the old-system workaround for large
// sources.

#include <windows.h>

namespace tesk {

bool StretchBltCompat(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, DWORD rasterOperation);
// Writes the source pixel into every destination pixel inside the clip. Works
// only when both DCs have a DIB section of 24 or 32 bits selected (false
// otherwise); nothing to fill still succeeds.
bool FillFromSinglePixel(HDC destination, const RECT& destinationRect, HDC source, POINT sourcePoint);

}  // namespace tesk
