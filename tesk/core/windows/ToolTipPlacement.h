#pragma once

// Where a tooltip of a given size opens next to the cursor image: below it,
// else above it, else beside it, always inside the work area of the monitor
// under the pointer.

#include <windows.h>

namespace tesk {

// cursorImage is the cursor's image rectangle on the screen (hot spot at the
// pointer); the result is the tooltip's top-left corner.
POINT PlaceToolTip(SIZE toolTip, const RECT& cursorImage, const RECT& workArea);

}  // namespace tesk
