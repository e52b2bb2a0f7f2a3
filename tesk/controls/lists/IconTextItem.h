#pragma once

// What the rows of drop-downs and list boxes share. A row shows one content
// child when it has one; else an optional icon at the leading edge, centred
// vertically, then the text in the element's font, aligned to its list's
// reading order.

#include "tesk/core/runtime/Geometry.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class Element;
class ImageSource;

// The row's desired size: its content child measured in the room inside the
// padding, or else its icon and text; the icon is looked up only then.
void MeasureIconTextItem(Element& item, Element* child, const ImageSource& icon, int32_t iconTextPadding,
    const wchar_t* text, Size available);
// After the row's own Arrange: the content child fills the content rectangle.
void ArrangeIconTextItemChild(Element& item, Element* child);
// The content child, or else the icon and text, when the content rectangle
// meets the clip; whether the row is shown at all is the caller's to check.
void PaintIconTextItem(HDC dc, Element& item, Element* child, const ImageSource& icon, int32_t iconTextPadding,
    const wchar_t* text, const Rect* clip, bool highlighted);
// The content child's hit inside a hit on the row itself, else the row's hit.
Element* HitTestIconTextItem(Element& item, Element* hit, Element* child, Point point);

}  // namespace tesk
