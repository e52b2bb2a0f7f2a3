/*
 * Stretches part of one DC into another. A 1x1 copy is written straight into the DIB memory when
 * both DCs allow it; everything else goes to StretchBlt, and a refusal on Windows 9x splits the
 * job into halves by recursion. A false from the fast path means that it drew nothing and that
 * StretchBlt may still do the work.
 */
#include "tesk/core/graphics/StretchBltCompat.h"

#include "tesk/base/OsVersion.h"
#include "tesk/core/graphics/SelectedDib.h"

#include <cstddef>
#include <cstdint>

namespace tesk {

bool FillFromSinglePixel(HDC destination, const RECT& destinationRect, HDC source, POINT sourcePoint)
{
    SelectedDib target;
    SelectedDib from;
    if (!GetSelectedDib(destination, target) || !target.IsTrueColor() || !GetSelectedDib(source, from) ||
        !from.IsTrueColor())
        return false;
    // DIB memory knows nothing of the viewport, so the DC's origin has to be added before a
    // logical point can index pixels.
    const POINT sourceOrigin = GetViewportOrigin(source);
    const int32_t sourceX = sourcePoint.x + sourceOrigin.x;
    const int32_t sourceY = sourcePoint.y + sourceOrigin.y;
    if (sourceX < 0 || sourceY < 0 || sourceX >= from.width || sourceY >= from.height)
        return false;

    const POINT origin = GetViewportOrigin(destination);
    RECT area = destinationRect;
    OffsetRect(&area, origin.x, origin.y);
    RECT clip {};
    const int clipKind = GetClipBox(destination, &clip);
    if (clipKind == NULLREGION)
        return true;  // an empty clip shows nothing
    // On ERROR no clip box is applied, and the bitmap bounds alone limit the area.
    if (clipKind != ERROR) {
        OffsetRect(&clip, origin.x, origin.y);
        IntersectRect(&area, &area, &clip);
    }
    // Never outside the bitmap, whatever the clip says.
    const RECT bounds {0, 0, target.width, target.height};
    if (!IntersectRect(&area, &area, &bounds))
        return true;

    const BYTE* pixel = from.PixelAt(sourceX, sourceY);
    const BYTE blue = pixel[0];
    const BYTE green = pixel[1];
    const BYTE red = pixel[2];
    // A 24-bit source has no alpha byte, so a 32-bit target gets 255, opaque.
    const BYTE alpha = from.BytesPerPixel() == 4 ? pixel[3] : 255;
    // GDI may still hold batched drawing for this bitmap; it has to land before the memory is
    // written directly, or it could cover the new pixels later.
    GdiFlush();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        BYTE* out = target.PixelAt(area.left, y);
        for (int32_t x = area.left; x < area.right; ++x) {
            out[0] = blue;
            out[1] = green;
            out[2] = red;
            if (target.BytesPerPixel() == 4)
                out[3] = alpha;
            out += target.BytesPerPixel();
        }
    }
    return true;
}

bool StretchBltCompat(
    HDC destination, const RECT& destinationRect, HDC source, const RECT& sourceRect, DWORD rasterOperation)
{
    const int32_t sourceWidth = sourceRect.right - sourceRect.left;
    const int32_t sourceHeight = sourceRect.bottom - sourceRect.top;
    if (sourceWidth == 1 && sourceHeight == 1 && rasterOperation == SRCCOPY &&
        FillFromSinglePixel(destination, destinationRect, source, POINT {sourceRect.left, sourceRect.top}))
        return true;
    const int32_t width = destinationRect.right - destinationRect.left;
    const int32_t height = destinationRect.bottom - destinationRect.top;
    if (StretchBlt(destination, destinationRect.left, destinationRect.top, width, height, source, sourceRect.left,
            sourceRect.top, sourceWidth, sourceHeight, rasterOperation))
        return true;
    // Each split halves the source width, so the recursion ends at the latest when a piece is one
    // pixel wide.
    if (GetLastError() != ERROR_INVALID_PARAMETER || !IsWin9xPlatform() || sourceWidth < 2)
        return false;
    // Windows 9x refuses large sources: blit the two halves.
    const int32_t leftWidth = width / 2;
    // Odd widths leave the extra pixel on the right: source 5 to destination 9 becomes 2 to 4 and
    // 3 to 5.
    const int32_t leftSourceWidth = sourceWidth / 2;
    const RECT leftDestination {
        destinationRect.left, destinationRect.top, destinationRect.left + leftWidth, destinationRect.bottom};
    const RECT leftSource {sourceRect.left, sourceRect.top, sourceRect.left + leftSourceWidth, sourceRect.bottom};
    const RECT rightDestination {
        leftDestination.right, destinationRect.top, destinationRect.right, destinationRect.bottom};
    const RECT rightSource {leftSource.right, sourceRect.top, sourceRect.right, sourceRect.bottom};
    // Both halves are drawn before the results are combined, so a failure on the left does not
    // skip the right.
    const bool left = StretchBltCompat(destination, leftDestination, source, leftSource, rasterOperation);
    const bool right = StretchBltCompat(destination, rightDestination, source, rightSource, rasterOperation);
    return left && right;
}

}  // namespace tesk
