/*
 * Decides how a text's access-key ampersand is treated, from the element's flag and its window's
 * keyboard cue state, and moves the focus on when the key is used.
 */
#include "tesk/controls/text/TextLayoutProperties.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/windows/WindowBase.h"

namespace tesk {

int32_t GetTextMnemonicMode(const Element& element, bool showAccelerator)
{
    if (!showAccelerator)
        return kMnemonicNone;
    return AreAcceleratorsShown(element.GetHostWindow()) ? kMnemonicShown : kMnemonicHidden;
}

void FocusNextTabStopOnAccessKey(Element& element, bool showAccelerator)
{
    if (!element.IsShownAndEnabled() || !showAccelerator)
        return;
    // Without a further tab stop the focus is left alone.
    if (Element* next = element.FindNextTabStop())
        next->SetFocus();
}

}  // namespace tesk
