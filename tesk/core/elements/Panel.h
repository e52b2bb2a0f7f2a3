#pragma once

// The base of every element that paints a background and holds children:
// background colour or gradient, border, rounded corners, alignment of the
// content, inner padding and mouse transparency. Panel itself places no
// children; the layout panels do.

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/runtime/Dimension.h"
#include "tesk/core/runtime/Geometry.h"

#include <cstdint>

namespace tesk {

enum HorizontalAlignment : int32_t {
    kHorizontalAlignmentLeft = 0,
    kHorizontalAlignmentCenter = 1,
    kHorizontalAlignmentRight = 2,
};

enum VerticalAlignment : int32_t {
    kVerticalAlignmentTop = 0,
    kVerticalAlignmentCenter = 1,
    kVerticalAlignmentBottom = 2,
};

// The area a layout panel places its children in: the content rectangle less
// the inner padding (width and height never below 0).
struct PanelArea {
    Rect content;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

class Panel : public Element {
public:
    Panel();

    TESK_DECLARE_ELEMENT_TYPE(Panel);
    TESK_DECLARE_ELEMENT_PROPERTIES(Panel);

    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    void OnHostWindowChanged() override;

    // The background in the content rectangle; false (nothing drawn) when the
    // content rectangle misses the clip, and then the children are not
    // painted either.
    bool PaintBackground(HDC dc, const Rect* clip);

    void GetInnerPaddingPixels(Rect& out) const;
    // Not below 0.
    Size SubtractInnerPadding(Size size) const;
    Size AddInnerPadding(Size size) const;
    PanelArea GetInnerArea();

    ColorValue GetBackgroundColor() const { return backgroundColor_; }
    ColorValue GetBackgroundGradientColor() const { return backgroundGradientColor_; }
    int32_t GetBackgroundGradient() const { return backgroundGradient_; }
    ColorValue GetBorderColor() const { return borderColor_; }
    bool GetRoundedCorners() const { return roundedCorners_; }
    int32_t GetHorizontalAlignment() const { return horizontalAlignment_; }
    int32_t GetVerticalAlignment() const { return verticalAlignment_; }
    Dimension GetInnerPaddingLeft() const { return innerPaddingLeft_; }
    Dimension GetInnerPaddingTop() const { return innerPaddingTop_; }
    Dimension GetInnerPaddingRight() const { return innerPaddingRight_; }
    Dimension GetInnerPaddingBottom() const { return innerPaddingBottom_; }
    bool GetIsInvisibleToMouse() const { return invisibleToMouse_; }
    int32_t SetBackgroundColor(ColorValue color);
    int32_t SetBackgroundGradientColor(ColorValue color);
    int32_t SetBackgroundGradient(int32_t gradient);
    int32_t SetBorderColor(ColorValue color);
    int32_t SetRoundedCorners(bool rounded);
    int32_t SetHorizontalAlignment(int32_t alignment);
    int32_t SetVerticalAlignment(int32_t alignment);
    int32_t SetInnerPaddingLeft(Dimension value);
    int32_t SetInnerPaddingTop(Dimension value);
    int32_t SetInnerPaddingRight(Dimension value);
    int32_t SetInnerPaddingBottom(Dimension value);
    int32_t SetIsInvisibleToMouse(bool invisible);

private:
    int32_t SetInnerPadding(Dimension& member, Dimension value);

    ColorValue backgroundColor_;
    ColorValue backgroundGradientColor_;
    int32_t backgroundGradient_ = 0;
    ColorValue borderColor_;
    bool roundedCorners_ = false;
    int32_t horizontalAlignment_ = kHorizontalAlignmentLeft;
    int32_t verticalAlignment_ = kVerticalAlignmentTop;
    Dimension innerPaddingLeft_;
    Dimension innerPaddingTop_;
    Dimension innerPaddingRight_;
    Dimension innerPaddingBottom_;
    bool invisibleToMouse_ = false;
};

// Mirrors the rectangle within [spanLeft, spanRight) when rightToLeft is set.
void MirrorRectForRtl(Rect& rect, int32_t spanLeft, int32_t spanRight, bool rightToLeft);

}  // namespace tesk
