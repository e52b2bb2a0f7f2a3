#pragma once

// The abstract base of every clickable control: a caption with an access key
// (or one content child instead), inner padding, the hot and pressed states,
// the click rules of mouse, Space and access key, and the measuring, arranging
// and painting of a push-button face with its optional shield icon.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>

namespace tesk {

class BitmapRef;
class FontRef;

class ButtonBase : public Element {
public:
    ButtonBase();
    ~ButtonBase() override;

    TESK_DECLARE_ELEMENT_TYPE(ButtonBase);
    TESK_DECLARE_ELEMENT_PROPERTIES(ButtonBase);

    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    int32_t AddChild(Element* child) override;
    int32_t AddText(const wchar_t* text) override;
    void OnHostWindowChanged() override;
    wchar_t GetAccessKey() const override;
    bool IsAccessible() const override;
    void GetAccessibleName(WideString& out) override;
    void OnVisibleChanged(bool visible) override;
    void OnDisabledChanged(bool disabled) override;
    void OnCollapsedChanged(bool collapsed) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(Point point, Element* target) override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    bool OnButtonDoubleClick(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;
    bool OnKeyUp(UINT virtualKey, LPARAM keyData, Element* target) override;
    void OnAccessKey() override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    // The control's action.
    virtual void OnClick() = 0;
    // Paints the face into the content rectangle.
    virtual void PaintContent(HDC dc, const Rect& content, bool highlighted) = 0;

    // Stores the text and relayouts, also when it is unchanged.
    int32_t SetText(const wchar_t* text);
    const wchar_t* GetText() const { return text_.CStr(); }
    bool GetWordWrap() const { return wordWrap_; }
    int32_t SetWordWrap(bool wrap);
    Dimension GetInnerPaddingLeft() const { return innerPaddingLeft_; }
    Dimension GetInnerPaddingTop() const { return innerPaddingTop_; }
    Dimension GetInnerPaddingRight() const { return innerPaddingRight_; }
    Dimension GetInnerPaddingBottom() const { return innerPaddingBottom_; }
    int32_t SetInnerPaddingLeft(Dimension value);
    int32_t SetInnerPaddingTop(Dimension value);
    int32_t SetInnerPaddingRight(Dimension value);
    int32_t SetInnerPaddingBottom(Dimension value);
    Dimension GetFocusRectInset() const { return focusRectInset_; }
    int32_t SetFocusRectInset(Dimension value);
    Dimension GetPushedTextOffset() const { return pushedTextOffset_; }
    int32_t SetPushedTextOffset(Dimension value);
    bool GetHideText() const { return hideText_; }
    int32_t SetHideText(bool hide);
    bool GetHideFocusRect() const { return hideFocusRect_; }
    int32_t SetHideFocusRect(bool hide);

    Element* GetContentChild() const { return contentChild_; }

    // A mouse button or Space holds the control down.
    bool IsPressed() const;
    // The mouse is over the control and its window is enabled.
    bool IsHot() const;
    // Drawn pushed in: pressed by Space, or by the mouse while the pointer of
    // the message being processed is over the control.
    bool IsPushed();

    // The small shield icon's size; false when the system has none.
    static bool GetShieldSize(SIZE& size);
    void GetInnerPaddingPixels(Rect& out) const;

protected:
    void MeasureButton(Size available, bool withShield, const Size* minimum);
    void ArrangeButton(const Rect& rect, bool withShield);
    void DrawPushButtonFrame(HDC dc, bool pushed, bool hot, bool disabled, bool isDefault, const Rect& rect);
    void PaintButtonContent(HDC dc, int32_t offset, bool withShield, const Rect& rect);
    // The prefix mode of captions: underlined access keys when the window shows them.
    int32_t GetCaptionMnemonicMode() const;

public:
    // The glyph-and-caption look of check boxes and radio buttons: a glyph of
    // the given size, the padding, then the caption or the content child.
    // The glyph comes from an eight-frame strip (normal, hot, pushed, disabled,
    // each unchecked and checked), else from the theme part, else from the
    // classic frame control of that type.
    struct GlyphLook {
        const BitmapRef* strip;  // null or empty: no strip
        int themePart;
        UINT classicType;
        bool checked;
    };
    static constexpr int32_t kGlyphStripFrames = 8;

protected:
    SIZE GetGlyphSize(const GlyphLook& look);
    void MeasureGlyphAndCaption(Size available, SIZE glyph, int32_t padding);
    void ArrangeGlyphAndCaption(const Rect& rect, SIZE glyph, int32_t padding);
    void PaintGlyphAndCaption(HDC dc, const Rect& content, bool highlighted, const GlyphLook& look, int32_t padding);
    // The look of LooksLikeButton: a push button that stays pushed in while
    // checked; the caption moves only when moveWhenChecked allows it.
    void MeasureToggleButton(Size available, const GlyphLook& look);
    void PaintToggleButton(HDC dc, const Rect& content, const GlyphLook& look, bool moveWhenChecked);

private:
    bool IsPointerOver();

    WideString text_;
    bool wordWrap_ = true;
    Dimension innerPaddingLeft_ {9};
    Dimension innerPaddingTop_ {5};
    Dimension innerPaddingRight_ {9};
    Dimension innerPaddingBottom_ {5};
    Dimension focusRectInset_ {3};
    Dimension pushedTextOffset_ {0};
    bool hideText_ = false;
    bool hideFocusRect_ = false;
    Element* contentChild_ = nullptr;  // owned
    bool hot_ = false;
    int32_t pressedMouseButton_ = 0;
    bool pressedByKeyboard_ = false;
};

}  // namespace tesk
