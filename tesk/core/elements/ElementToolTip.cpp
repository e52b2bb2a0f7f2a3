// Element: the tooltip it owns. The window that shows the tooltip belongs to
// the windows folder, which hands over how to delete it (ToolTipWindowHooks).
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/ToolTipWindowHooks.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <cassert>
#include <new>

namespace tesk {

void Element::DeleteToolTipWindow()
{
    // Only the tooltip window class makes these windows, and it installs the
    // hooks first: hooks taken away while a window exists are a programming
    // error, and the window would outlive its owner.
    if (toolTipWindow_) {
        auto deleteWindow = GetToolTipWindowHooks().deleteWindow;
        assert(deleteWindow && "an element holds a tooltip window, but no tooltip window hooks are installed");
        if (deleteWindow)
            deleteWindow(toolTipWindow_);
        toolTipWindow_ = nullptr;
    }
}

void Element::SetToolTip(ToolTip* toolTip)
{
    if (toolTip == toolTip_)
        return;
    DeleteToolTipWindow();
    delete toolTip_;
    toolTip_ = toolTip;
    if (toolTip_)
        toolTip_->SetOwner(this);
}

ToolTip* Element::ReleaseToolTip()
{
    // The window shows this tooltip only; the next track makes a new one.
    DeleteToolTipWindow();
    ToolTip* toolTip = toolTip_;
    toolTip_ = nullptr;
    return toolTip;
}

int32_t Element::SetToolTipText(const wchar_t* text)
{
    if (!text || !*text) {
        SetToolTip(nullptr);
        return kErrorNone;
    }
    auto* toolTip = new (std::nothrow) ToolTip;
    if (!toolTip) {
        SetToolTip(nullptr);
        return kErrorNone;
    }
    // The Text element belongs to the controls, above this layer: it is made
    // by its registered name. Without it (the core alone) the tooltip keeps
    // the text itself.
    if (ElementFactory createText = GetElementFactory(L"Text")) {
        if (Element* content = createText()) {
            if (content->SetProperty(L"Text", text) != kErrorNone || toolTip->AddChild(content) != kErrorNone)
                delete content;
        }
    } else {
        toolTip->SetText(text);
    }
    // A tooltip whose text could not be made still replaces the old one.
    SetToolTip(toolTip);
    return kErrorNone;
}

}  // namespace tesk
