// WindowBase: the painting pass, through one back buffer per window, and the
// split of sparse update regions into their rectangles.
#include "tesk/base/TeskApplication.h"
#include "tesk/core/elements/PanelBackground.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"

#include <cstdint>

namespace tesk {

namespace {

// The header and at most 8 rectangles.
constexpr DWORD kRegionDataSize = 160;
constexpr DWORD kMaxSplitRectangles = 8;
// The header takes 32 bytes and each rectangle 16, so 32 + 8 * 16 = 160.
static_assert(sizeof(RGNDATAHEADER) + kMaxSplitRectangles * sizeof(RECT) == kRegionDataSize, "region buffer");

}  // namespace

void WindowBase::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    const SIZE clientSize = GetClientSize(window_.Get());
    const Rect client(0, 0, clientSize.cx, clientSize.cy);
    if (!client.Intersects(clip))
        return;
    // A collapsed window still owns its client area, so it is filled with the plain window colour
    // and the child is not painted.
    if (HasFlag(kFlagEffectivelyCollapsed)) {
        FillSolidRect(dc, client, ColorValue::System(COLOR_WINDOW));
        return;
    }
    ColorValue background = GetBackgroundColor();
    // Nothing lies beneath the window in the back buffer, so a transparent background would let
    // the pixels of an earlier pass show through.
    if (background.IsTransparent())
        background = ColorValue::System(COLOR_WINDOW);
    DrawPanelBackground(dc, client, GetBorderColor(), background, GetRoundedCorners(), GetBackgroundGradient(),
        GetBackgroundGradientColor());
    if (Element* child = GetSingleChild())
        child->Paint(dc, clip, highlighted);
}

void WindowBase::OnPaint()
{
    if (layoutPending_)
        return;
    const HWND window = window_.Get();
    GdiObject region(CreateRectRgn(0, 0, 0, 0));
    // Must come before BeginPaint, which validates the window and so empties its update region. If
    // no region could be created, the bounding rectangle is painted instead.
    const int regionKind = region.Get() ? GetUpdateRgn(window, static_cast<HRGN>(region.Get()), FALSE) : ERROR;
    PAINTSTRUCT paint = {};
    const HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    {
        // The inner scope puts the old palette back before EndPaint releases the DC.
        PaletteSaver palette(dc, TeskApplication::GetPalette());
        PaintUpdateRegion(dc, regionKind == COMPLEXREGION ? static_cast<HRGN>(region.Get()) : nullptr, paint.rcPaint);
    }
    EndPaint(window, &paint);
}

void WindowBase::PaintUpdateRegion(HDC dc, HRGN region, const RECT& paintRect)
{
    const SIZE clientSize = GetClientSize(window_.Get());
    alignas(RGNDATA) BYTE buffer[kRegionDataSize];
    auto* data = reinterpret_cast<RGNDATA*>(buffer);
    // With more than 8 rectangles the data does not fit and the call returns 0, so the bounding
    // rectangle is painted in one pass.
    if (region && GetRegionData(region, kRegionDataSize, data) != 0 && data->rdh.iType == RDH_RECTANGLES &&
        data->rdh.nCount <= kMaxSplitRectangles) {
        const RECT& bound = data->rdh.rcBound;
        // Widened before multiplying, so large bounds cannot overflow. Bounds of 100 by 100 give a
        // limit of 5000.
        const int64_t halfBound =
            static_cast<int64_t>(bound.right - bound.left) * static_cast<int64_t>(bound.bottom - bound.top) / 2;
        const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
        int64_t covered = 0;
        for (DWORD i = 0; i < data->rdh.nCount; ++i) {
            covered += static_cast<int64_t>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
            // Separate passes pay off only for sparse regions. With a limit of 5000, two 60 by 50
            // rectangles cover 6000 and are painted as one, while two of 20 by 20 cover 800 and
            // are painted separately.
            if (covered > halfBound) {
                PaintRect(dc, clientSize, paintRect);
                return;
            }
        }
        for (DWORD i = 0; i < data->rdh.nCount; ++i)
            PaintRect(dc, clientSize, rects[i]);
        return;
    }
    PaintRect(dc, clientSize, paintRect);
}

void WindowBase::PaintRect(HDC dc, SIZE clientSize, const RECT& rect)
{
    const RECT client = {0, 0, clientSize.cx, clientSize.cy};
    RECT visible;
    // Leaves before any buffer work when the rectangle is empty or outside the client area.
    if (!IntersectRect(&visible, &client, &rect))
        return;
    MemoryDc memory;
    // The buffer is as large as the client area, so elements draw at their normal client
    // coordinates without an offset.
    if (!memory.Create() || !backBuffer_.EnsureSize(memory.Get(), clientSize.cx, clientSize.cy))
        return;
    // Declared after the memory DC, so the bitmap is deselected before that DC is destroyed;
    // backBuffer_ keeps it for the next pass.
    SelectObjectSaver bitmap(memory.Get(), backBuffer_.Get());
    {
        // Keeps elements that draw past the rectangle from changing other parts of the buffer.
        ClipRectSaver clip(memory.Get(), rect);
        const Rect clipRect(rect.left, rect.top, rect.right, rect.bottom);
        Paint(memory.Get(), &clipRect, false);
    }
    // Copies the full client size, but the DC from BeginPaint is clipped to the update region, so
    // old buffer content outside it does not reach the screen.
    BitBlt(dc, 0, 0, clientSize.cx, clientSize.cy, memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace tesk
