#pragma once

// The look the rows of drop-downs and list boxes share when they have no
// content child: an optional icon at the leading edge, centred vertically,
// then the text in the element's font, aligned to its list's reading order.

#include "tesk/core/runtime/Geometry.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class BitmapRef;
class Element;

// The natural content size: icon, padding and text side by side (the padding
// only beside an icon that loaded), as tall as the taller of the two.
Size MeasureIconText(const Element& item, const BitmapRef& icon, int32_t iconTextPadding, const wchar_t* text);
// Draws both into the content rectangle; a disabled item's icon is faded.
void PaintIconText(HDC dc, const Element& item, const Rect& content, const BitmapRef& icon, int32_t iconTextPadding,
    const wchar_t* text, bool highlighted);

}  // namespace tesk
