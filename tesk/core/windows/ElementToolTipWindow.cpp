// Element: the window that shows its tooltip, made on the first track.
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/windows/ToolTipWindow.h"

#include <new>

namespace tesk {

void Element::TrackToolTip(Point point)
{
    if (!toolTip_)
        return;
    // Direction and host window are set here only when the window is built; later tracks of the
    // same window just pass the point.
    if (!toolTipWindow_) {
        auto* window = new (std::nothrow) ToolTipWindow;
        // The member stays null, so the next track tries again.
        if (!window)
            return;
        window->SetLayoutDirection(
            IsEffectivelyRightToLeft() ? kLayoutDirectionRightToLeft : kLayoutDirectionLeftToRight);
        window->SetHostWindow(GetHostWindow());
        window->AddChild(toolTip_);
        toolTipWindow_ = window;
    }
    toolTipWindow_->Track(point);
}

void Element::HideToolTip(bool reset)
{
    // Nothing has been tracked yet, so hiding must not build a window.
    if (!toolTipWindow_)
        return;
    if (reset)
        toolTipWindow_->ClearShownOnce();
    toolTipWindow_->HideOrFade();
}

}  // namespace tesk
