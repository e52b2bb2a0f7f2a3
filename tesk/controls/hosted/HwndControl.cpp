/*
 * Ties an element to a real Windows control: layout and state changes arrive as element callbacks
 * and are passed to the embedded host, which acts on the control's window. The base class is
 * called first in these callbacks. Many operations do nothing until the control exists, so values
 * set earlier wait in the element. The border is painted by the element, not the control, so
 * measuring, painting, placing and point mapping must all reckon with the same one pixel per side.
 */
#include "tesk/controls/hosted/HwndControl.h"

#include "tesk/core/accessibility/SystemControlAccessibilityProxy.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <new>

namespace tesk {

namespace {

constexpr ColorValue kSysWindow {-6};
// With an average character 7 pixels wide, MeasureLines gets 6 + 16 * 7 = 118, or 120 with the
// border.
constexpr int32_t kAverageCharacters = 16;

const PropertyEntry kHwndControlProperties[] = {
    MakeProperty<ColorAdapter, &HwndControl::SetBorderColor, &HwndControl::GetBorderColor>(L"BorderColor"),
};
constexpr PropertyTable kHwndControlPropertyTable = MakePropertyTable(kHwndControlProperties);

}  // namespace

HwndControl::HwndControl(const wchar_t* controlClassName) : host_(controlClassName, this)
{
    // The control takes the keyboard, so Tab has to reach it.
    SetIsTabStop(true);
}

HwndControl::~HwndControl()
{
    // While this object is still whole: the windows' last messages may reach it.
    host_.DestroyWindows();
}

TESK_DEFINE_ELEMENT_TYPE(HwndControl, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(HwndControl, Element, kHwndControlPropertyTable);

int32_t HwndControl::SetBorderColor(ColorValue color)
{
    if (color.SameColor(borderColor_))
        return kErrorNone;
    // Has to be worked out before the new colour is stored. Going to or from transparent changes
    // the size by two pixels each way and needs a new layout; going from one visible colour to
    // another needs just a repaint.
    const bool borderChanges = borderColor_.IsTransparent() || color.IsTransparent();
    borderColor_ = color;
    if (borderChanges)
        InvalidateLayout();
    else
        Invalidate(nullptr);
    return kErrorNone;
}

void HwndControl::Measure(Size)
{
    if (MeasureIfCollapsed())
        return;
    const int32_t border = HasBorder() ? 2 : 0;
    const Size desired = ContentToDesiredSize(Size {border, border});
    SetDesiredSize(desired.width, desired.height);
}

// Adds up a fixed allowance, the lines and the border. With a line height of 16, five lines give 3
// + 80 = 83 pixels, or 85 with the border.
void HwndControl::MeasureLines(Size available, int32_t lines)
{
    if (MeasureIfCollapsed())
        return;
    const HWND control = GetControlWindow();
    if (!control) {
        // The qualified name avoids virtual dispatch: a derived Measure that calls MeasureLines,
        // as MultiLineEdit's does, would otherwise recurse without end.
        HwndControl::Measure(available);
        return;
    }
    Size content {6, 3};
    {
        win32::WindowDc dc(control);
        const HFONT font = host_.GetFontHandle();
        const int32_t lineHeight = MeasureText(L"", dc.get(), font, false, false).cy;
        // The product is formed in 64 bits and clamped, since a large line count would overflow
        // 32: 200,000,000 lines of 16 pixels make 3,200,000,000. SaturatingAdd then keeps the sum
        // in range.
        const int64_t linesHeight = static_cast<int64_t>(lines) * lineHeight;
        content.height =
            SaturatingAdd(content.height, linesHeight > INT32_MAX ? INT32_MAX : static_cast<int32_t>(linesHeight));
        // The average character of the control's own font, not of the DC's default one.
        SelectObjectSaver select(dc.get(), font);
        TEXTMETRICW metrics = {};
        if (GetTextMetricsW(dc.get(), &metrics))
            content.width = SaturatingAdd(content.width, kAverageCharacters * metrics.tmAveCharWidth);
    }
    if (HasBorder()) {
        content.width = SaturatingAdd(content.width, 2);
        content.height = SaturatingAdd(content.height, 2);
    }
    const Size desired = ContentToDesiredSize(content);
    SetDesiredSize(desired.width, desired.height);
}

// The base goes first, because the child window is placed from the content rectangle that the new
// arrangement yields.
void HwndControl::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    RepositionChildHwnds();
}

void HwndControl::PaintFrame(HDC dc, const Rect*, ColorValue fill)
{
    Rect content;
    GetContentRect(content);
    Rect inner = content;
    if (HasBorder()) {
        // A box one pixel wide turns inside out here, 10 to 11 becoming 11 to 10, hence the
        // Normalize before the fill.
        InflateRect(&inner, -1, -1);
        inner.Normalize();
    }
    FillSolidRect(dc, inner, fill);
    DrawRectOutline(dc, content, borderColor_);
}

void HwndControl::Paint(HDC dc, const Rect* clip, bool)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (!content.Intersects(clip))
        return;
    PaintFrame(dc, clip, kSysWindow);
}

// The rectangle is ignored. The control has a window of its own, so it is invalidated separately
// from the element's area.
void HwndControl::Invalidate(const Rect*)
{
    Element::Invalidate(nullptr);
    host_.InvalidateControl();
}

// Shifts a point from the control's coordinates to those of the content rectangle. With the
// content at left 20 and a border, x 5 becomes 26. The offset must match the inset in
// RepositionChildHwnds.
void HwndControl::MapPointFromChild(Point* point)
{
    if (!point)
        return;
    Rect content;
    GetContentRect(content);
    const int32_t border = HasBorder() ? 1 : 0;
    point->x += content.left + border;
    point->y += content.top + border;
}

void HwndControl::RepositionChildHwnds()
{
    if (!GetControlWindow())
        return;
    Rect content;
    GetContentRect(content);
    if (HasBorder())
        InflateRect(&content, -1, -1);
    content.Normalize();
    host_.SetBounds(content);
}

void HwndControl::OnHostWindowChanged()
{
    host_.CreateWindows();
}

HWND HwndControl::GetOwnHwnd() const
{
    return GetControlWindow();
}

bool HwndControl::IsAccessible() const
{
    return true;
}

void HwndControl::CreateAccessibilityProxy(AccessibilityProxy** out)
{
    if (out)
        *out = new (std::nothrow) SystemControlAccessibilityProxy();
}

void HwndControl::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    host_.SyncVisibility();
}

void HwndControl::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    host_.SyncEnabled();
}

void HwndControl::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    host_.SyncVisibility();
}

void HwndControl::OnRightToLeftChanged(bool rightToLeft)
{
    Element::OnRightToLeftChanged(rightToLeft);
    ApplyExtendedStyle();
}

void HwndControl::OnFontChanged()
{
    Element::OnFontChanged();
    host_.SyncFont();
    // The size from MeasureLines depends on the font's line height and character width, so a
    // repaint alone would leave the old size.
    InvalidateLayout();
}

void HwndControl::OnTextColorChanged()
{
    Element::OnTextColorChanged();
    host_.InvalidateControl();
}

// Rebuilds the wheel message from the element's own button and modifier bits, which are numbered
// differently: left button and Ctrl are 1 and 1 here but MK_LBUTTON | MK_CONTROL, 9, in the
// message. True is returned when there is no control to take the wheel.
bool HwndControl::OnMouseWheel(int32_t delta, Point* point, Element*)
{
    const HWND control = GetControlWindow();
    if (!control)
        return true;
    const int32_t buttons = GetMouseButtons();
    const int32_t modifiers = GetModifierKeys();
    WORD keys = 0;
    if (buttons & 1)
        keys |= MK_LBUTTON;
    if (buttons & 2)
        keys |= MK_RBUTTON;
    if (modifiers & 2)
        keys |= MK_SHIFT;
    if (modifiers & 1)
        keys |= MK_CONTROL;
    if (buttons & 4)
        keys |= MK_MBUTTON;
    const Point at = point ? *point : Point();
    // The WORD casts keep the low 16 bits, so negative values survive: a delta of -120 travels as
    // 0xFF88 and reads back as -120. A null point is sent as 0, 0.
    SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)),
        MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    return false;
}

void HwndControl::OnControlHook(void*) {}

LRESULT HwndControl::OnControlCommand(WORD, bool& handled)
{
    handled = false;
    return 0;
}

LRESULT HwndControl::OnControlNotify(NMHDR*, bool& handled)
{
    handled = false;
    return 0;
}

LRESULT HwndControl::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    // OBJID_CLIENT is a negative 32-bit value, and lParam may carry it with or without sign
    // extension in a 64-bit process; cutting it to LONG makes both forms match.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        handled = true;
        return HandleGetObject(wParam);
    }
    return 0;
}

void HwndControl::OnControlCreated() {}

uint32_t HwndControl::GetControlStyle() const
{
    return 0;
}

bool HwndControl::UsesLeftScrollBarInRtl() const
{
    return false;
}

// Runs when the control is created and again when the direction changes, so the one chosen bit is
// both set and cleared here. A class that asks for the left scroll bar gets that in place of a
// fully mirrored layout.
void HwndControl::ApplyExtendedStyle()
{
    const HWND control = GetControlWindow();
    if (!control)
        return;
    const DWORD bit = UsesLeftScrollBarInRtl() ? WS_EX_LEFTSCROLLBAR : WS_EX_LAYOUTRTL;
    SetWindowExStyleBits(control, bit, IsEffectivelyRightToLeft());
}

}  // namespace tesk
