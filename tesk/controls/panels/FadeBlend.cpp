/*
 * Draws each layer in a memory DC and blends the result back onto the target before starting the
 * next. A later layer is therefore painted over the earlier blend, which makes the order of the
 * layers matter.
 */
#include "tesk/controls/panels/FadeBlend.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/graphics/AlphaBlendCompat.h"
#include "tesk/core/graphics/GdiHolders.h"

namespace tesk {

bool PaintFadeLayers(HDC dc, DibSection& buffer, const Rect& content, const FadeLayer* layers, int32_t count)
{
    const int32_t width = content.Width();
    const int32_t height = content.Height();
    // An empty rectangle counts as success, as there is nothing to draw.
    if (width <= 0 || height <= 0)
        return true;
    win32::UniqueHandle<MemoryDcTraits> memory(CreateCompatibleDC(dc));
    if (!memory || !buffer.EnsureSize(dc, width, height))
        return false;
    SelectObjectSaver selected(memory.get(), buffer.Get());
    win32::UniqueGdiObject clipRegion(CreateRectRgn(0, 0, width, height));
    // Keeps a child from drawing outside the content area. The region is in device units, so the
    // origin shift below does not move it.
    SelectClipRgn(memory.get(), static_cast<HRGN>(clipRegion.get()));

    for (int32_t i = 0; i < count; ++i) {
        Element* child = layers[i].child;
        if (!child || !child->HasFlag(kFlagEffectivelyVisible) || child->HasFlag(kFlagEffectivelyCollapsed))
            continue;
        // The buffer starts from what is painted already, so a child that
        // leaves pixels alone blends them unchanged.
        BitBlt(memory.get(), 0, 0, width, height, dc, content.left, content.top, SRCCOPY);
        POINT previousOrigin {};
        // Lets the child paint at its usual coordinates: with content at (40, 30), its point (45,
        // 30) lands on buffer pixel (5, 0). The origin is put back afterwards because both blits
        // address the buffer from (0, 0).
        SetViewportOrgEx(memory.get(), -content.left, -content.top, &previousOrigin);
        child->Paint(memory.get(), &content, false);
        SetViewportOrgEx(memory.get(), previousOrigin.x, previousOrigin.y, nullptr);
        const BLENDFUNCTION blend {AC_SRC_OVER, 0, layers[i].alpha, 0};
        AlphaBlendCompat(dc, content.left, content.top, width, height, memory.get(), 0, 0, width, height, blend);
    }
    return true;
}

}  // namespace tesk
