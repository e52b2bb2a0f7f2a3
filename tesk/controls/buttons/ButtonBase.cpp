/*
 * Keeps one press state and turns input into clicks: mouse, Space and focus handlers change
 * pressedMouseButton_, pressedByKeyboard_ and hot_, ask for a repaint, and call OnClick once a
 * press ends as a click. Painting reads the same state back through IsPushed and IsHot. Layout
 * runs in the order MeasureButton, ArrangeButton, PaintButtonContent. These three work out the
 * padding and the shield offset separately, so a change to that arithmetic or to the withShield
 * argument has to be made in all of them. The caption is placed at paint time, while a content
 * child is placed when the button is arranged.
 */
#include "tesk/controls/buttons/ButtonBase.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/elements/SingleChildSlot.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/IconHandle.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"
#include "win32/WindowDc.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>

namespace tesk {

namespace {

// Must not be zero, because a zero pressedMouseButton_ means that no mouse button holds the
// control.
constexpr int32_t kLeftButton = 1;
constexpr int32_t kShieldGap = 4;

const PropertyEntry kButtonBaseProperties[] = {
    MakeProperty<TextAdapter, &ButtonBase::SetText, &ButtonBase::GetText>(L"Text"),
    MakeProperty<BoolAdapter, &ButtonBase::SetWordWrap, &ButtonBase::GetWordWrap>(L"WordWrap"),
    MakeProperty<DimensionAdapter, &ButtonBase::SetInnerPaddingLeft, &ButtonBase::GetInnerPaddingLeft>(
        L"InnerPaddingLeft"),
    MakeProperty<DimensionAdapter, &ButtonBase::SetInnerPaddingTop, &ButtonBase::GetInnerPaddingTop>(
        L"InnerPaddingTop"),
    MakeProperty<DimensionAdapter, &ButtonBase::SetInnerPaddingRight, &ButtonBase::GetInnerPaddingRight>(
        L"InnerPaddingRight"),
    MakeProperty<DimensionAdapter, &ButtonBase::SetInnerPaddingBottom, &ButtonBase::GetInnerPaddingBottom>(
        L"InnerPaddingBottom"),
    MakeProperty<DimensionAdapter, &ButtonBase::SetFocusRectInset, &ButtonBase::GetFocusRectInset>(L"FocusRectInset"),
    MakeProperty<DimensionAdapter, &ButtonBase::SetPushedTextOffset, &ButtonBase::GetPushedTextOffset>(
        L"PushedTextOffset"),
    MakeProperty<BoolAdapter, &ButtonBase::SetHideText, &ButtonBase::GetHideText>(L"HideText"),
    MakeProperty<BoolAdapter, &ButtonBase::SetHideFocusRect, &ButtonBase::GetHideFocusRect>(L"HideFocusRect"),
};
constexpr PropertyTable kButtonBasePropertyTable = MakePropertyTable(kButtonBaseProperties);

}  // namespace

ButtonBase* Element::AsButtonBase()
{
    return static_cast<ButtonBase*>(QueryType(ButtonBase::GetClassTypeId()));
}

ButtonBase::ButtonBase()
{
    SetIsTabStop(true);
}

ButtonBase::~ButtonBase()
{
    delete contentChild_;
    contentChild_ = nullptr;
}

TESK_DEFINE_ELEMENT_TYPE(ButtonBase, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(ButtonBase, Element, kButtonBasePropertyTable);

void ButtonBase::Arrange(const Rect& rect)
{
    // Arranges without room for a shield. A derived class that measures and paints with one has to
    // override this and pass true, or its content child would lie under the icon.
    ArrangeButton(rect, false);
}

void ButtonBase::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    Rect content;
    GetContentRect(content);
    if (content.Intersects(clip))
        PaintContent(dc, content, highlighted);
}

Element* ButtonBase::HitTest(Point point)
{
    Element* hit = Element::HitTest(point);
    // The child is asked only after the button itself was hit, so parts of a child outside the
    // button take no input. Where the child reports nothing, as over the padding, the button stays
    // the target.
    if (hit == this && contentChild_) {
        if (Element* inner = contentChild_->HitTest(point))
            return inner;
    }
    return hit;
}

int32_t ButtonBase::AddChild(Element* child)
{
    // Once a child is in place the caption is neither measured nor painted, but text_ still
    // supplies the access key and the accessible name.
    return AddSingleChild(*this, contentChild_, child);
}

int32_t ButtonBase::AddText(const wchar_t* text)
{
    // Blank text counts as success and leaves a caption set earlier as it is.
    if (StrIsBlank(text))
        return kErrorNone;
    return SetText(text);
}

void ButtonBase::OnHostWindowChanged()
{
    if (contentChild_)
        contentChild_->SetHostWindow(GetHostWindow());
}

wchar_t ButtonBase::GetAccessKey() const
{
    return FindMnemonicChar(text_.CStr());
}

bool ButtonBase::IsAccessible() const
{
    return true;
}

void ButtonBase::GetAccessibleName(WideString& out)
{
    out.Assign(text_);
    out.Replace(L"&&", L"&");
}

void ButtonBase::OnVisibleChanged(bool visible)
{
    Element::OnVisibleChanged(visible);
    // When the loss of the capture reaches OnCaptureLost, the mouse press is dropped, so a later
    // release of the button does not click.
    ReleaseCapture();
}

void ButtonBase::OnDisabledChanged(bool disabled)
{
    Element::OnDisabledChanged(disabled);
    ReleaseCapture();
}

void ButtonBase::OnCollapsedChanged(bool collapsed)
{
    Element::OnCollapsedChanged(collapsed);
    ReleaseCapture();
}

void ButtonBase::OnFontChanged()
{
    // The content child keeps its own font: a caption element styles itself.
    InvalidateLayout();
}

void ButtonBase::OnTextColorChanged()
{
    Invalidate(nullptr);
}

void ButtonBase::OnMouseEnter()
{
    if (HasFlag(kFlagEffectivelyDisabled))
        return;
    hot_ = true;
    Invalidate(nullptr);
}

void ButtonBase::OnMouseLeave()
{
    // Cleared without a test for the disabled state, so a button that was disabled while hot does
    // not stay hot after the mouse has left.
    hot_ = false;
    Invalidate(nullptr);
}

void ButtonBase::OnMouseMove(Point, Element*)
{
    // While the mouse holds the button, its pushed look depends on where the pointer is. IsPushed
    // works that out during painting, so a move has to cause a repaint.
    if (IsPressed() && !HasFlag(kFlagEffectivelyDisabled))
        Invalidate(nullptr);
}

bool ButtonBase::OnButtonDown(int32_t button, Point*, Element*)
{
    // The mouse and key handlers return true for input the button does not take up and false for
    // input it has used.
    if (HasFlag(kFlagEffectivelyDisabled) || button != kLeftButton)
        return true;
    if (IsPressed())
        return false;
    // The press is recorded before focus and capture move. If one of those calls leads to
    // OnCaptureLost, the press is cleared and nothing afterwards sets it again.
    pressedMouseButton_ = kLeftButton;
    SetFocus();
    SetCapture();
    Invalidate(nullptr);
    return false;
}

bool ButtonBase::OnButtonUp(int32_t button, Point*, Element*)
{
    if (!IsPressed())
        return true;
    // Also met while Space holds the button: pressedMouseButton_ is then 0, so the release of a
    // mouse button is swallowed without ending the press.
    if (button != pressedMouseButton_)
        return false;
    // Has to be read before the capture is released, because OnCaptureLost clears the press and
    // IsPushed would then return false and lose the click.
    const bool pushed = IsPushed();
    ReleaseCapture();
    // The capture may have gone already (taken by another window): the press
    // ends with the release all the same.
    if (pressedMouseButton_ != 0) {
        pressedMouseButton_ = 0;
        Invalidate(nullptr);
    }
    // A release away from the button ends the press without a click. OnClick comes last, when the
    // press is already cleared, so an action that runs for long does not leave the button pushed
    // in.
    if (pushed)
        OnClick();
    return false;
}

bool ButtonBase::OnButtonDoubleClick(int32_t button, Point* point, Element* target)
{
    // Windows can send a double-click message in place of the second button-down, so it starts a
    // press like any other and quick clicking loses no click. The qualified call bypasses an
    // override of OnButtonDown in a derived class.
    return ButtonBase::OnButtonDown(button, point, target);
}

void ButtonBase::OnCaptureLost()
{
    pressedMouseButton_ = 0;
    Invalidate(nullptr);
}

void ButtonBase::OnGotFocus()
{
    Invalidate(nullptr);
}

void ButtonBase::OnLostFocus()
{
    // The release of Space goes to whatever has the focus by then, so the press is dropped here
    // without a click. Otherwise the button would stay pushed in.
    pressedByKeyboard_ = false;
    Invalidate(nullptr);
}

bool ButtonBase::OnKeyDown(UINT virtualKey, LPARAM, Element*)
{
    if (virtualKey != VK_SPACE)
        return true;
    // Holding Space down repeats this message. The repeats are swallowed here, as is Space while
    // the mouse already holds the button.
    if (IsPressed())
        return false;
    pressedByKeyboard_ = true;
    Invalidate(nullptr);
    // Paint messages wait until other messages are handled, so a quick tap could be over before
    // the pushed look was drawn. UpdateWindow paints it at once.
    if (const HWND host = GetHostWindow())
        UpdateWindow(host);
    return false;
}

bool ButtonBase::OnKeyUp(UINT virtualKey, LPARAM, Element*)
{
    // Space that went down while another element had the focus leaves pressedByKeyboard_ false, so
    // its release here does not click.
    if (virtualKey != VK_SPACE || !pressedByKeyboard_)
        return true;
    pressedByKeyboard_ = false;
    Invalidate(nullptr);
    OnClick();
    return false;
}

void ButtonBase::OnAccessKey()
{
    // The access key clicks straight away and never enters the pressed state, so no release has to
    // follow.
    if (!IsShownAndEnabled())
        return;
    SetFocus();
    OnClick();
}

Element* ButtonBase::GetChild(int32_t index) const
{
    return index == 0 ? contentChild_ : nullptr;
}

int32_t ButtonBase::GetChildCount() const
{
    return contentChild_ ? 1 : 0;
}

Element* ButtonBase::RemoveChild(int32_t index)
{
    return RemoveSingleChild(*this, contentChild_, index);
}

int32_t ButtonBase::SetText(const wchar_t* text)
{
    // When the text cannot be stored, the error is returned before a new layout is asked for.
    if (!text_.Assign(text))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t ButtonBase::SetWordWrap(bool wrap)
{
    return SetLayoutField(wordWrap_, wrap);
}

int32_t ButtonBase::SetInnerPaddingLeft(Dimension value)
{
    return SetLayoutField(innerPaddingLeft_, value);
}

int32_t ButtonBase::SetInnerPaddingTop(Dimension value)
{
    return SetLayoutField(innerPaddingTop_, value);
}

int32_t ButtonBase::SetInnerPaddingRight(Dimension value)
{
    return SetLayoutField(innerPaddingRight_, value);
}

int32_t ButtonBase::SetInnerPaddingBottom(Dimension value)
{
    return SetLayoutField(innerPaddingBottom_, value);
}

int32_t ButtonBase::SetFocusRectInset(Dimension value)
{
    // The inset is read only while painting and does not change the desired size, so no new layout
    // is needed. The same holds for the pushed offset and the focus rectangle switch.
    return SetRepaintField(focusRectInset_, value);
}

int32_t ButtonBase::SetPushedTextOffset(Dimension value)
{
    return SetRepaintField(pushedTextOffset_, value);
}

int32_t ButtonBase::SetHideText(bool hide)
{
    // Affects layout because a hidden caption measures 0 by 0, which leaves just the padding and
    // the shield. It has no effect on a content child.
    return SetLayoutField(hideText_, hide);
}

int32_t ButtonBase::SetHideFocusRect(bool hide)
{
    return SetRepaintField(hideFocusRect_, hide);
}

bool ButtonBase::IsPressed() const
{
    // OnButtonDown and OnKeyDown both refuse a new press while this is true, so mouse and Space do
    // not hold the button at the same time.
    return pressedMouseButton_ != 0 || pressedByKeyboard_;
}

bool ButtonBase::IsHot() const
{
    return hot_ && !IsWindowDisabled(GetHostWindow());
}

bool ButtonBase::IsPushed()
{
    return IsPressed() && (pressedByKeyboard_ || IsPointerOver());
}

bool ButtonBase::IsPointerOver()
{
    const HWND host = GetHostWindow();
    if (!host)
        return false;
    // This is the pointer position of the last message retrieved, not the present one, so a click
    // is judged by where the button was released. The halves are signed because screens left of or
    // above the primary one have negative coordinates: 0xFFF6 has to become -10, not 65526.
    const DWORD position = GetMessagePos();
    POINT screen = {static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
    // With the mouse captured, messages also arrive while the pointer is over another window. That
    // counts as being off the button.
    if (WindowFromPoint(screen) != host)
        return false;
    Element* owner = GetOwningElement(host);
    WindowBase* window = owner ? owner->GetRoot()->AsWindowBase() : nullptr;
    if (!window)
        return false;
    POINT client = screen;
    ScreenToClient(host, &client);
    Element* hit = window->HitTestClient(Point(client.x, client.y));
    // HitTest can return something inside the content child, so a hit on a descendant counts as
    // well.
    return hit && IsSelfOrAncestorOf(hit);
}

bool ButtonBase::GetShieldSize(SIZE& size)
{
    // Set first, so that a caller gets 0 by 0 along with false.
    size = SIZE {0, 0};
    if (!GetShieldIcon())
        return false;
    size = SIZE {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
    return true;
}

void ButtonBase::GetInnerPaddingPixels(Rect& out) const
{
    // The Rect holds four edge widths, not a position: callers add left and right instead of
    // subtracting them.
    out = Rect(innerPaddingLeft_.ToPixels(), innerPaddingTop_.ToPixels(), innerPaddingRight_.ToPixels(),
        innerPaddingBottom_.ToPixels());
}

int32_t ButtonBase::GetCaptionMnemonicMode() const
{
    return AreAcceleratorsShown(GetHostWindow()) ? kMnemonicShown : kMnemonicHidden;
}

// Works inwards from the available size, then outwards from what the content needs. With paddings
// 9, 5, 9, 5, a 16 by 16 shield and a gap of 4, a content area of 200 by 100 leaves 162 by 90 for
// the caption. A caption of 60 by 15 then gives 60 + 20 + 18 = 98 wide and max(15, 16) + 10 = 26
// high.
void ButtonBase::MeasureButton(Size available, bool withShield, const Size* minimum)
{
    Rect inner;
    GetInnerPaddingPixels(inner);
    Size content = AvailableToContentSize(available);
    // The available width may be smaller than the padding. The result stops at 0, so that no
    // negative width reaches the measuring calls.
    content.width = std::max(SaturatingSubtract(content.width, SaturatingAdd(inner.left, inner.right)), 0);
    content.height = std::max(SaturatingSubtract(content.height, SaturatingAdd(inner.top, inner.bottom)), 0);

    Size extra {0, 0};
    SIZE shield;
    if (withShield && GetShieldSize(shield)) {
        extra = Size {SaturatingAdd(shield.cx, Dimension(kShieldGap).ToPixels()), shield.cy};
        content.width = std::max(content.width - extra.width, 0);
    }

    Size measured {0, 0};
    if (contentChild_) {
        contentChild_->Measure(content);
        measured = Size {contentChild_->GetDesiredWidth(), contentChild_->GetDesiredHeight()};
    } else if (!hideText_) {
        FontRef font;
        GetInheritedFontRef(font);
        win32::WindowDc dc(GetHostWindow());
        const SIZE text = wordWrap_
            ? MeasureWrappedText(
                  text_.CStr(), content.width, dc.get(), font.GetHandle(), true, IsEffectivelyRightToLeft())
            : MeasureText(text_.CStr(), dc.get(), font.GetHandle(), true, IsEffectivelyRightToLeft());
        measured = Size {text.cx, text.cy};
    }

    Size size {SaturatingAdd(SaturatingAdd(measured.width, extra.width), SaturatingAdd(inner.left, inner.right)),
        SaturatingAdd(std::max(measured.height, extra.height), SaturatingAdd(inner.top, inner.bottom))};
    // The minimum is compared with the content size including padding, before ContentToDesiredSize
    // is applied.
    if (minimum) {
        size.width = std::max(size.width, minimum->width);
        size.height = std::max(size.height, minimum->height);
    }
    const Size desired = ContentToDesiredSize(size);
    SetDesiredSize(desired.width, desired.height);
}

void ButtonBase::ArrangeButton(const Rect& rect, bool withShield)
{
    Element::Arrange(rect);
    if (!contentChild_)
        return;
    Rect content;
    GetContentRect(content);
    Rect inner;
    GetInnerPaddingPixels(inner);
    Rect child(SaturatingAdd(content.left, inner.left), SaturatingAdd(content.top, inner.top),
        SaturatingSubtract(content.right, inner.right), SaturatingSubtract(content.bottom, inner.bottom));
    // A content rectangle 10 wide with paddings of 9 on both sides gives left 9 and right 1, so
    // the edges are put in order before they are used.
    child.Normalize();
    SIZE shield;
    if (withShield && GetShieldSize(shield))
        child.left =
            std::min<LONG>(SaturatingAdd(child.left, shield.cx + Dimension(kShieldGap).ToPixels()), child.right);
    if (contentChild_->HasFlag(kFlagEffectivelyCollapsed))
        child = Rect(child.left, child.top, child.left, child.top);
    // Positions are worked out for left-to-right and mirrored last, within the content rectangle.
    // In a content area from 0 to 100, a child at 29 to 91 moves to 9 to 71.
    MirrorRectForRtl(child, content.left, content.right, IsEffectivelyRightToLeft());
    contentChild_->Arrange(child);
}

void ButtonBase::DrawPushButtonFrame(HDC dc, bool pushed, bool hot, bool disabled, bool isDefault, const Rect& rect)
{
    // Falls through to the classic frame when theming is off, the theme does not open or drawing
    // fails. Disabled outranks pushed, then hot, then default.
    if (IsThemingActive()) {
        ThemeHandle theme;
        if (theme.Open(GetHostWindow(), L"Button")) {
            const int state = disabled ? PBS_DISABLED
                : pushed               ? PBS_PRESSED
                : hot                  ? PBS_HOT
                : isDefault            ? PBS_DEFAULTED
                                       : PBS_NORMAL;
            if (SUCCEEDED(theme.DrawBackground(dc, BP_PUSHBUTTON, state, rect, nullptr)))
                return;
        }
    }
    UINT flags = DFCS_BUTTONPUSH;
    if (disabled)
        flags |= DFCS_INACTIVE;
    else if (pushed)
        flags |= DFCS_PUSHED;
    RECT face = rect;
    // Shrinks the classic face by one pixel on each side to make room for the outline drawn below.
    // A pushed default button keeps its full face and has the outline drawn over its edge.
    if (isDefault && !disabled && !pushed)
        InflateRect(&face, -1, -1);
    DrawFrameControl(dc, &face, DFC_BUTTON, flags);
    if (isDefault)
        DrawRectOutline(dc, rect, ColorValue(0));
}

void ButtonBase::PaintButtonContent(HDC dc, int32_t offset, bool withShield, const Rect& rect)
{
    const int saved = SaveDC(dc);
    // The clip is set before the viewport moves, so it stays on the face while icon, caption and
    // child shift by the offset. What is pushed past the edge is cut off.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    POINT origin = {};
    OffsetViewportOrgEx(dc, offset, offset, &origin);

    Rect padding;
    GetInnerPaddingPixels(padding);
    Rect inner(SaturatingAdd(rect.left, padding.left), SaturatingAdd(rect.top, padding.top),
        SaturatingSubtract(rect.right, padding.right), SaturatingSubtract(rect.bottom, padding.bottom));
    inner.Normalize();
    const bool rightToLeft = IsEffectivelyRightToLeft();

    SIZE shield;
    const HICON shieldIcon = withShield && GetShieldSize(shield) ? GetShieldIcon() : nullptr;
    if (shieldIcon) {
        Rect icon(inner.left, inner.top, std::min<LONG>(inner.left + shield.cx, inner.right),
            std::min<LONG>(inner.top + shield.cy, inner.bottom));
        MirrorRectForRtl(icon, rect.left, rect.right, rightToLeft);
        const int iconSaved = SaveDC(dc);
        IntersectClipRect(dc, icon.left, icon.top, icon.right, icon.bottom);
        // When the slot is narrower than the icon, right-to-left keeps the icon's right edge: a 16
        // pixel icon in a 10 pixel slot starts 6 pixels before it, and the inner clip cuts those
        // off.
        const LONG iconLeft = rightToLeft ? icon.right - shield.cx : icon.left;
        DrawIconEx(dc, iconLeft, icon.top, shieldIcon, shield.cx, shield.cy, 0, nullptr, DI_NORMAL);
        RestoreDC(dc, iconSaved);
        inner.left =
            std::min<LONG>(SaturatingAdd(inner.left, shield.cx + Dimension(kShieldGap).ToPixels()), inner.right);
    }

    if (contentChild_) {
        contentChild_->Paint(dc, nullptr, false);
    } else if (!hideText_) {
        MirrorRectForRtl(inner, rect.left, rect.right, rightToLeft);
        FontRef font;
        GetInheritedFontRef(font);
        DrawTextInRect(dc, text_.CStr(), font.GetHandle(), GetCaptionMnemonicMode(), GetEffectiveTextColor(false),
            kAlignCenter, kAlignCenter, DT_END_ELLIPSIS, rightToLeft, wordWrap_, inner);
    }

    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    // Done before the focus rectangle is drawn, which therefore stays still and unclipped while
    // the content is pushed in.
    RestoreDC(dc, saved);

    if (!hideFocusRect_ && HasFocus() && AreFocusRectsShown(GetHostWindow())) {
        const int32_t inset = focusRectInset_.ToPixels();
        Rect focus(SaturatingAdd(rect.left, inset), SaturatingAdd(rect.top, inset),
            SaturatingSubtract(rect.right, inset), SaturatingSubtract(rect.bottom, inset));
        focus.Normalize();
        DrawFocusRectangle(dc, focus);
    }
}

}  // namespace tesk
