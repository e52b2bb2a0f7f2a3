/*
 * Asks GDI for the bitmap selected into a DC and describes its pixel memory for direct reading and
 * writing.
 */
#include "tesk/core/graphics/SelectedDib.h"

namespace tesk {

bool GetSelectedDib(HDC dc, SelectedDib& dib)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION section {};
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits)
        return false;
    dib.bits = static_cast<BYTE*>(section.dsBm.bmBits);
    dib.width = section.dsBm.bmWidth;
    dib.height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
    dib.bitsPerPixel = section.dsBm.bmBitsPixel;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits give (120 + 31) / 32 = 4 units,
    // 16 bytes.
    dib.stride = ((dib.width * dib.bitsPerPixel + 31) / 32) * 4;
    return true;
}

POINT GetViewportOrigin(HDC dc)
{
    POINT origin {0, 0};
    GetViewportOrgEx(dc, &origin);
    return origin;
}

}  // namespace tesk
