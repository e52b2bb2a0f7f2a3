#pragma once

// The element base of the hosted Windows controls (the edits, the tree view,
// the RTF viewer). It embeds the ChildHwnd that owns the control's windows,
// keeps them placed, shown, enabled and in the element's font, draws a
// one-pixel border around the control and answers accessibility through the
// system's standard object of the control. Markup never creates it directly.

#include "tesk/controls/hosted/HwndControlHwnd.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

namespace tesk {

class HwndControl : public Element {
public:
    // SysActiveCaption.
    static constexpr ColorValue kDefaultBorderColor {-3};

    explicit HwndControl(const wchar_t* controlClassName);
    ~HwndControl() override;

    TESK_DECLARE_ELEMENT_TYPE(HwndControl);
    TESK_DECLARE_ELEMENT_PROPERTIES(HwndControl);

    // The border alone; text controls measure lines (MeasureLines).
    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    // The whole element and the control.
    void Invalidate(const Rect* rect) override;
    void MapPointFromChild(Point* point) override;
    void RepositionChildHwnds() override;
    void OnHostWindowChanged() override;
    HWND GetOwnHwnd() const override;
    bool IsAccessible() const override;
    void CreateAccessibilityProxy(AccessibilityProxy** out) override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;
    // Sent to the control; the wheel goes no further.
    bool OnMouseWheel(int32_t delta, Point* point, Element* target) override;

    // Nothing calls it.
    virtual void OnControlHook(void* data);
    // The control's WM_COMMAND notification code; default not handled.
    virtual LRESULT OnControlCommand(WORD code, bool& handled);
    virtual LRESULT OnControlNotify(NMHDR* header, bool& handled);
    // Every message of the control before its own procedure; the default
    // answers WM_GETOBJECT for the client with the element's proxy.
    virtual LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // Once per created control, after its state was synchronised.
    virtual void OnControlCreated();
    virtual uint32_t GetControlStyle() const;
    virtual bool UsesLeftScrollBarInRtl() const;
    // The right-to-left bit of the control's extended style.
    virtual void ApplyExtendedStyle();

    ColorValue GetBorderColor() const { return borderColor_; }
    int32_t SetBorderColor(ColorValue color);
    bool HasBorder() const { return !borderColor_.IsTransparent(); }

    HwndControlHwnd& GetChildHwnd() { return host_; }
    HWND GetControlWindow() const { return host_.GetControlWindow(); }

    // The natural size of a text control of that many lines in the control's
    // font: 16 average characters wide.
    void MeasureLines(Size available, int32_t lines);
    // The background in the fill colour and the border around it.
    void PaintFrame(HDC dc, const Rect* clip, ColorValue fill);

private:
    HwndControlHwnd host_;
    ColorValue borderColor_ = kDefaultBorderColor;
};

}  // namespace tesk
