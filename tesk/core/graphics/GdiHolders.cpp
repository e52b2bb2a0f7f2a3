/*
 * Implements the holders that create GDI objects or alter a DC and undo it when they end. The
 * savers keep the bare DC handle and use it again in their destructors, so the DC must outlive
 * them, and savers of the same state on one DC must end in reverse order.
 */
#include "tesk/core/graphics/GdiHolders.h"

namespace tesk {

bool MemoryDc::Create()
{
    dc_.reset();
    HDC screen = GetDC(nullptr);
    dc_.reset(CreateCompatibleDC(screen));
    if (screen)
        ReleaseDC(nullptr, screen);
    return static_cast<bool>(dc_);
}

bool MemoryDc::Delete()
{
    if (!dc_)
        return true;
    // The holder lets go of the DC first, or its destructor would delete it a second time.
    return DeleteDC(dc_.release()) != FALSE;
}

bool GdiObject::CreateSolidBrush(COLORREF color)
{
    object_.reset();
    object_.reset(::CreateSolidBrush(color));
    return static_cast<bool>(object_);
}

ClipRectSaver::ClipRectSaver(HDC dc, const RECT& rect) : dc_(dc)
{
    // GetClipRgn copies into an existing region, so an empty one is made to receive it.
    saved_.reset(CreateRectRgn(0, 0, 0, 0));
    // GetClipRgn answers 0 when the DC has no clip region: restore "none" then.
    if (saved_ && GetClipRgn(dc, static_cast<HRGN>(saved_.get())) != 1)
        saved_.reset();
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
}

ClipRectSaver::~ClipRectSaver()
{
    SelectClipRgn(dc_, static_cast<HRGN>(saved_.get()));
}

PaletteSaver::PaletteSaver(HDC dc, HPALETTE palette) : dc_(dc)
{
    if (!palette)
        return;
    previous_ = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
}

PaletteSaver::~PaletteSaver()
{
    if (previous_)
        SelectPalette(dc_, previous_, TRUE);
}

}  // namespace tesk
