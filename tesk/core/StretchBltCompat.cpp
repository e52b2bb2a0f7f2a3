/*
 * Stretches a bitmap area from one DC to another, working around cases that StretchBlt alone does
 * not cover. A 1x1 source copied with SRCCOPY is written straight into the destination's pixel
 * memory, alpha included, when both DCs hold suitable DIB sections. Otherwise StretchBlt runs, and
 * if Windows 9x rejects its parameters the blit is split into left and right halves that go
 * through the same function again.
 */
#include "tesk/core/StretchBltCompat.h"

#include "tesk/base/OsVersion.h"

#include <cstddef>
#include <cstdint>

namespace tesk {

namespace {

struct SelectedDib {
    BYTE* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t stride = 0;

    // The framework's DIB sections are top-down (GetObject does not tell:
    // it reports a positive height for both kinds).
    BYTE* PixelAt(int32_t x, int32_t y) const
    {
        return bits + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    }
};

// The DIB section of 24 or 32 bits selected into the DC.
bool GetSelectedDib(HDC dc, SelectedDib& dib)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION section {};
    // GetObject fills a whole DIBSECTION just for DIB sections. For a device-dependent bitmap it
    // returns the smaller BITMAP size, and such a bitmap has no memory to address.
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits)
        return false;
    if (section.dsBm.bmBitsPixel != 24 && section.dsBm.bmBitsPixel != 32)
        return false;
    dib.bits = static_cast<BYTE*>(section.dsBm.bmBits);
    dib.width = section.dsBm.bmWidth;
    dib.height = section.dsBm.bmHeight;
    dib.bytesPerPixel = section.dsBm.bmBitsPixel / 8;
    // DIB rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which gives 16
    // bytes and not 15.
    dib.stride = ((dib.width * section.dsBm.bmBitsPixel + 31) / 32) * 4;
    return true;
}

POINT GetViewportOrigin(HDC dc)
{
    POINT origin {0, 0};
    GetViewportOrgEx(dc, &origin);
    return origin;
}

}  // namespace

// False means that nothing was drawn and the caller must blit in another way. An area that is
// clipped away or lies off the bitmap counts as done and returns true.
bool FillFromSinglePixel(HDC destination, const RECT& destinationRect, HDC source, POINT sourcePoint)
{
    SelectedDib target;
    SelectedDib from;
    if (!GetSelectedDib(destination, target) || !GetSelectedDib(source, from))
        return false;
    // Direct memory access bypasses GDI's coordinate mapping, so the viewport origin is added by
    // hand.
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
    if (clipKind != ERROR) {
        // GetClipBox answers in logical coordinates, so the clip needs the same shift as the area
        // before the two can be intersected.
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
    // A 24-bit source has no alpha byte, so its pixel counts as opaque.
    const BYTE alpha = from.bytesPerPixel == 4 ? pixel[3] : 255;
    // GDI may still hold batched drawing calls. Flushing them first keeps them from landing on top
    // of the fill.
    GdiFlush();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        BYTE* out = target.PixelAt(area.left, y);
        for (int32_t x = area.left; x < area.right; ++x) {
            out[0] = blue;
            out[1] = green;
            out[2] = red;
            if (target.bytesPerPixel == 4)
                out[3] = alpha;
            out += target.bytesPerPixel;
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
    // The error code is tested first, before another call can replace it. A source narrower than 2
    // cannot be halved, which also ends the recursion.
    if (GetLastError() != ERROR_INVALID_PARAMETER || !IsWin9xPlatform() || sourceWidth < 2)
        return false;
    // Windows 9x refuses large sources: blit the two halves.
    const int32_t leftWidth = width / 2;
    // Odd widths leave the extra column to the right half: a source of 101 splits into 50 and 51.
    // The right half starts where the left one ends, so no column is skipped or drawn twice.
    const int32_t leftSourceWidth = sourceWidth / 2;
    const RECT leftDestination {
        destinationRect.left, destinationRect.top, destinationRect.left + leftWidth, destinationRect.bottom};
    const RECT leftSource {sourceRect.left, sourceRect.top, sourceRect.left + leftSourceWidth, sourceRect.bottom};
    const RECT rightDestination {
        leftDestination.right, destinationRect.top, destinationRect.right, destinationRect.bottom};
    const RECT rightSource {leftSource.right, sourceRect.top, sourceRect.right, sourceRect.bottom};
    // Each half may be split again if it is still refused. The right half is drawn even when the
    // left one failed, and success needs both.
    const bool left = StretchBltCompat(destination, leftDestination, source, leftSource, rasterOperation);
    const bool right = StretchBltCompat(destination, rightDestination, source, rightSource, rasterOperation);
    return left && right;
}

}  // namespace tesk
