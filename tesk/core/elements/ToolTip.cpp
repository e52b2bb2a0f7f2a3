/*
 * Lays out, paints and binds the content of a tooltip. Measure and Arrange fit the one child
 * inside the inner padding, and Paint draws the background before the child. The owner is a link
 * apart from the parent: the parent can only be null or a tooltip window, while expression lookups
 * continue at the owner. A change of owner therefore rebinds the subtree.
 */
#include "tesk/core/elements/ToolTip.h"

#include "tesk/core/elements/PanelBackground.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/ToolTipWindowHooks.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <algorithm>

namespace tesk {

namespace {

const PropertyEntry kToolTipProperties[] = {
    MakeProperty<IntAdapter, &ToolTip::SetMillisecondsBeforeShow, &ToolTip::GetMillisecondsBeforeShow>(
        L"MillisecondsBeforeShow"),
    MakeProperty<IntAdapter, &ToolTip::SetMillisecondsBeforeHide, &ToolTip::GetMillisecondsBeforeHide>(
        L"MillisecondsBeforeHide"),
};
constexpr PropertyTable kToolTipPropertyTable = MakePropertyTable(kToolTipProperties);

constexpr int32_t kInnerPadding = 2;

int32_t GetParentRefusedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"'ToolTip' elements cannot be children of other elements.");
}

}  // namespace

// Defined here and not with Element because the downcast needs the complete ToolTip type. Null
// when the element is not a ToolTip.
ToolTip* Element::AsToolTip()
{
    return static_cast<ToolTip*>(QueryType(ToolTip::GetClassTypeId()));
}

ToolTip::ToolTip()
{
    const ColorValue infoText = ColorValue::System(COLOR_INFOTEXT);
    SetBorderColor(infoText);
    SetTextColor(infoText);
    SetBackgroundColor(ColorValue::System(COLOR_INFOBK));
    SetInnerPaddingLeft(Dimension(kInnerPadding));
    SetInnerPaddingTop(Dimension(kInnerPadding));
    SetInnerPaddingRight(Dimension(kInnerPadding));
    SetInnerPaddingBottom(Dimension(kInnerPadding));
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(ToolTip, SingleChildPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(ToolTip, SingleChildPanel, kToolTipPropertyTable);

void ToolTip::LookupProperty(ExpressionNodeRef& out, const wchar_t* name)
{
    // The tooltip's own properties hide those of the same name further out.
    LookupOwnProperty(out, name);
    if (out)
        return;
    // With an owner the search is handed over entirely; the global collection is asked directly
    // only when there is none.
    if (owner_)
        owner_->LookupProperty(out, name);
    else
        GetGlobalExpressionPropertyCollection().LookupProperty(out, name);
}

int32_t ToolTip::SetParent(Element* parent)
{
    // The tooltip window class lives above this folder: its type id comes
    // through the hooks it installs.
    if (parent && !AsToolTipWindowElement(parent))
        return GetParentRefusedError();
    return SingleChildPanel::SetParent(parent);
}

void ToolTip::SetOwner(Element* owner)
{
    if (owner_ == owner)
        return;
    // Stored before the rebind, since the lookups it causes go through owner_.
    owner_ = owner;
    RebindSubtree(nullptr);
}

int32_t ToolTip::SetMillisecondsBeforeShow(int32_t milliseconds)
{
    // -1 is the lowest value allowed and selects the system delay; 0 is an ordinary delay.
    if (milliseconds < -1)
        return kErrorInvalidValue;
    millisecondsBeforeShow_ = milliseconds;
    return kErrorNone;
}

int32_t ToolTip::SetMillisecondsBeforeHide(int32_t milliseconds)
{
    if (milliseconds < -1)
        return kErrorInvalidValue;
    millisecondsBeforeHide_ = milliseconds;
    return kErrorNone;
}

void ToolTip::Measure(Size available)
{
    if (MeasureIfCollapsed())
        return;
    // Without a child the content stays 0 by 0, so the desired size comes from the minimum size
    // and the padding.
    Size content {0, 0};
    if (Element* child = GetSingleChild()) {
        // The child is offered no more than the maximum size, and never a negative one: 300
        // available with a maximum of 200 offers 200, less the padding.
        Size offered {std::max(0, std::min<int32_t>(available.width, GetMaxWidth().ToPixels())),
            std::max(0, std::min<int32_t>(available.height, GetMaxHeight().ToPixels()))};
        child->Measure(SubtractInnerPadding(offered));
        content = Size {child->GetDesiredWidth(), child->GetDesiredHeight()};
    }
    // The maximum is applied last and wins over a larger minimum: minimum 50 and maximum 40 give
    // 40. The padding is added afterwards, outside these limits.
    content.width = std::min(std::max<int32_t>(content.width, GetMinWidth().ToPixels()), GetMaxWidth().ToPixels());
    content.height = std::min(std::max<int32_t>(content.height, GetMinHeight().ToPixels()), GetMaxHeight().ToPixels());
    const Size desired = AddInnerPadding(content);
    SetDesiredSize(desired.width, desired.height);
}

void ToolTip::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    Element* child = GetSingleChild();
    if (!child)
        return;
    // A collapsed child is still arranged, with this default rectangle.
    Rect inner;
    if (!child->GetCollapsed()) {
        Rect padding;
        GetInnerPaddingPixels(padding);
        // The right and bottom edges are held at or beyond the left and top ones. A width of 3
        // with 2 pixels of padding on each side gives left 2 and right max(2, 1) = 2, an empty
        // rectangle and not an inverted one.
        inner = Rect(rect.left + padding.left, rect.top + padding.top,
            std::max(rect.left + padding.left, rect.right - padding.right),
            std::max(rect.top + padding.top, rect.bottom - padding.bottom));
        // Mirrored within the outer rectangle, so unequal left and right paddings swap sides in a
        // right-to-left tooltip.
        MirrorRectForRtl(inner, rect.left, rect.right, IsEffectivelyRightToLeft());
    }
    child->Arrange(inner);
}

void ToolTip::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed) || !GetBounds().Intersects(clip))
        return;
    DrawPanelBackground(dc, GetBounds(), GetBorderColor(), GetBackgroundColor(), false, GetBackgroundGradient(),
        GetBackgroundGradientColor());
    if (Element* child = GetSingleChild())
        child->Paint(dc, clip, highlighted);
}

}  // namespace tesk
