/*
 * Blends a source rectangle over a destination rectangle, through GDI's AlphaBlend or, on Windows
 * 98, by writing the pixels itself. SoftwareAlphaBlend blends straight into the destination's DIB
 * section, goes through a temporary copy when GetSelectedDib finds none, or falls back to a copy
 * without blending. A source of another size is first stretched to the destination's size, so that
 * BlendBits can work one pixel to one pixel.
 */
#include "tesk/core/graphics/AlphaBlendCompat.h"

#include "tesk/base/OsVersion.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/SelectedDib.h"
#include "tesk/core/graphics/StretchBltCompat.h"

#include <algorithm>
#include <cstddef>

namespace tesk {

namespace {

// With constantAlpha 255 the source is added as it is, so its colours must already be multiplied
// by its alpha. Source 100 over destination 200 with sourceAlpha 128 gives 200 x 127 / 255 = 99,
// plus 100 = 199. The limit of 255 keeps a source brighter than its alpha allows from wrapping
// around in the BYTE.
BYTE BlendChannel(int32_t source, int32_t destination, int32_t sourceAlpha, int32_t constantAlpha)
{
    int32_t value;
    if (constantAlpha == 255)
        value = destination * (255 - sourceAlpha) / 255 + source;
    else
        value = source * constantAlpha / 255 + destination * (255 - sourceAlpha * constantAlpha / 255) / 255;
    return static_cast<BYTE>(std::min(value, 255));
}

// Both DCs hold DIB sections of 24 or 32 bits and the source is as large as the destination.
void BlendBits(HDC destination, const RECT& destinationRect, const SelectedDib& target, HDC source, POINT sourcePoint,
    const SelectedDib& from, bool perPixelAlpha, int32_t constantAlpha)
{
    const POINT origin = GetViewportOrigin(destination);
    RECT area = destinationRect;
    OffsetRect(&area, origin.x, origin.y);
    RECT clip {};
    const int clipKind = GetClipBox(destination, &clip);
    if (clipKind == NULLREGION)
        return;
    // On ERROR there is no clip box to apply; the bitmap bounds below still limit the area.
    if (clipKind != ERROR) {
        OffsetRect(&clip, origin.x, origin.y);
        if (!IntersectRect(&area, &area, &clip))
            return;
    }
    // The area is in device pixels by now, the coordinates PixelAt is called with, so this keeps
    // the writes inside the target bitmap.
    const RECT bounds {0, 0, target.width, target.height};
    if (!IntersectRect(&area, &area, &bounds))
        return;

    const POINT sourceOrigin = GetViewportOrigin(source);
    // Source position of the destination's device pixel (0, 0).
    const int32_t shiftX = sourcePoint.x + sourceOrigin.x - (destinationRect.left + origin.x);
    // For a destination top of 10 under a viewport origin of 5, and a source at 0 with origin 0,
    // shiftY is -15: device row 15 reads source row 0.
    const int32_t shiftY = sourcePoint.y + sourceOrigin.y - (destinationRect.top + origin.y);
    const bool sourceHasAlphaByte = from.bitsPerPixel == 32;
    const bool targetHasAlphaByte = target.bitsPerPixel == 32;
    // GDI may still hold batched drawing, which has to reach the bitmaps before their memory is
    // read and written directly.
    GdiFlush();
    for (int32_t py = area.top; py < area.bottom; ++py) {
        const int32_t fromY = py + shiftY;
        // Destination pixels with no source pixel behind them stay as they were.
        if (fromY < 0 || fromY >= from.height)
            continue;
        for (int32_t px = area.left; px < area.right; ++px) {
            const int32_t fromX = px + shiftX;
            if (fromX < 0 || fromX >= from.width)
                continue;
            const BYTE* in = from.PixelAt(fromX, fromY);
            BYTE* out = target.PixelAt(px, py);
            const int32_t sourceAlpha = perPixelAlpha && sourceHasAlphaByte ? in[3] : 255;
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = BlendChannel(in[channel], out[channel], sourceAlpha, constantAlpha);
            // The alpha byte goes through the same formula, with sourceAlpha in the place of the
            // colour: an opaque source at constantAlpha 255 leaves 255.
            if (targetHasAlphaByte)
                out[3] = BlendChannel(sourceAlpha, out[3], sourceAlpha, constantAlpha);
        }
    }
}

}  // namespace

bool SoftwareAlphaBlend(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
    int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, BLENDFUNCTION blend)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    const RECT destinationRect {x, y, x + width, y + height};
    const RECT sourceRect {sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight};

    SelectedDib target;
    if (!GetSelectedDib(destination, target)) {
        // Blend into a copy of the destination area, then put it back.
        MemoryDc copyDc;
        DibSection copy(24);
        if (!copyDc.Create() || !copy.Create(copyDc.Get(), width, height))
            return false;
        // Declared after the DC and the bitmap, so it is destroyed before both: GDI does not
        // delete a bitmap that is still selected into a DC.
        SelectObjectSaver selectCopy(copyDc.Get(), copy.Get());
        if (!BitBlt(copyDc.Get(), 0, 0, width, height, destination, x, y, SRCCOPY))
            return false;
        if (!SoftwareAlphaBlend(
                copyDc.Get(), 0, 0, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend))
            return false;
        return BitBlt(destination, x, y, width, height, copyDc.Get(), 0, 0, SRCCOPY) != FALSE;
    }

    SelectedDib from;
    // A plain stretched copy, in which neither the constant alpha nor per-pixel alpha plays a
    // part.
    if (!target.IsTrueColor() || !GetSelectedDib(source, from) || !from.IsTrueColor())
        return StretchBltCompat(destination, destinationRect, source, sourceRect, SRCCOPY);

    // Decided from the original source: the stretched copy below has 32 bits even when the source
    // has 24, and its fourth byte is then no alpha.
    const bool perPixelAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0 && from.bitsPerPixel == 32;
    if (sourceWidth == width && sourceHeight == height) {
        BlendBits(destination, destinationRect, target, source, POINT {sourceX, sourceY}, from, perPixelAlpha,
            blend.SourceConstantAlpha);
        return true;
    }

    // Stretch first, keeping the alpha bytes, then blend one to one.
    MemoryDc stretchedDc;
    DibSection stretched(32);
    if (!stretchedDc.Create() || !stretched.Create(stretchedDc.Get(), width, height))
        return false;
    SelectObjectSaver selectStretched(stretchedDc.Get(), stretched.Get());
    // This mode drops surplus pixels instead of averaging them, so each remaining colour stays
    // with its own alpha.
    SetStretchBltMode(stretchedDc.Get(), COLORONCOLOR);
    const RECT stretchedRect {0, 0, width, height};
    if (!StretchBltCompat(stretchedDc.Get(), stretchedRect, source, sourceRect, SRCCOPY))
        return false;
    SelectedDib stretchedBits;
    if (!GetSelectedDib(stretchedDc.Get(), stretchedBits))
        return false;
    BlendBits(destination, destinationRect, target, stretchedDc.Get(), POINT {0, 0}, stretchedBits, perPixelAlpha,
        blend.SourceConstantAlpha);
    return true;
}

bool AlphaBlendCompat(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
    int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, BLENDFUNCTION blend)
{
    if (IsWindows98())
        return SoftwareAlphaBlend(
            destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
    return AlphaBlend(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend) !=
        FALSE;
}

}  // namespace tesk
