/*
 * Creates top-down DIB sections and answers questions about their size and pixels. DibSection
 * holders and the free CreateDib share one helper that checks depth and size. A holder changes its
 * bitmap, bits pointer and the live count together, while bitmaps from CreateDib are not counted.
 * The bits belong to the bitmap and are gone once it is deleted.
 */
#include "tesk/core/graphics/DibSection.h"

namespace tesk {

namespace {

int32_t g_liveDibSections = 0;

// Large enough for any real surface, small enough that width x height x 4
// stays inside 32 bits.
constexpr int32_t kMaxDibSide = 16384;

HBITMAP CreateTopDownDib(HDC dc, int32_t width, int32_t height, int32_t depth, void** bits)
{
    // Cleared before the checks, so a refused request also leaves the caller with null.
    if (bits)
        *bits = nullptr;
    if ((depth != 24 && depth != 32) || width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide)
        return nullptr;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(depth);
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bits)
        *bits = bitmap ? pixels : nullptr;
    return bitmap;
}

}  // namespace

bool DibSection::Create(HDC dc, int32_t width, int32_t height)
{
    Delete();
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib(dc, width, height, depth_, &bits);
    if (!bitmap)
        return false;
    bitmap_.reset(bitmap);
    bits_ = bits;
    ++g_liveDibSections;
    return true;
}

void DibSection::Delete()
{
    if (!bitmap_)
        return;
    bitmap_.reset();
    bits_ = nullptr;
    --g_liveDibSections;
}

bool DibSection::EnsureSize(HDC dc, int32_t width, int32_t height)
{
    const SIZE size = GetSize();
    // A larger bitmap is kept, so GetSize may exceed the request. Old and new sizes are not
    // merged: a 200 x 50 bitmap asked for 100 x 80 is replaced by one of exactly 100 x 80, and its
    // contents are lost.
    if (bitmap_ && size.cx >= width && size.cy >= height)
        return true;
    return Create(dc, width, height);
}

SIZE DibSection::GetSize() const
{
    BITMAP info {};
    if (!bitmap_ || GetObjectW(bitmap_.get(), sizeof(info), &info) == 0)
        return SIZE {0, 0};
    return SIZE {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

int32_t DibSection::GetStride() const
{
    // Rounds the row's bits up to whole 32-bit units: 5 pixels at 24 bpp are 120 bits, (120 + 31)
    // / 32 = 4 units, so 16 bytes.
    return ((GetSize().cx * depth_ + 31) / 32) * 4;
}

HBITMAP CreateDib(int32_t width, int32_t height, int32_t depth, void** bits)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateTopDownDib(screen, width, height, depth, bits);
    if (screen)
        ReleaseDC(nullptr, screen);
    return bitmap;
}

int32_t GetLiveDibSectionCount()
{
    return g_liveDibSections;
}

BYTE GetBitmapPixelAlpha(HBITMAP bitmap, POINT point)
{
    DIBSECTION section {};
    // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
    // smaller size.
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section))
        return 255;
    const BITMAP& info = section.dsBm;
    if (info.bmBitsPixel != 32 || !info.bmBits || point.x < 0 || point.y < 0 || point.x >= info.bmWidth ||
        point.y >= info.bmHeight)
        return 255;
    const auto* bits = static_cast<const BYTE*>(info.bmBits);
    // Rows at 32 bpp need no padding, and alpha is the fourth byte of a pixel. In a bitmap 10
    // wide, point (2, 1) gives (10 + 2) * 4 + 3 = 51.
    const size_t index = (static_cast<size_t>(point.y) * info.bmWidth + point.x) * 4 + 3;
    return bits[index];
}

}  // namespace tesk
