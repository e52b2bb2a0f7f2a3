#pragma once

// One child framed by a bubble drawn from a nine-part image, with an optional
// arrow image on one edge pointing at ArrowOffset. The body shrinks to the
// child and slides along the arrow's edge to centre on the arrow where there
// is room; around the body, clicks go through to what lies behind.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/graphics/BitmapRef.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>

namespace tesk {

enum ArrowPlacement : int32_t {
    kArrowNone = 0,
    kArrowLeft = 1,
    kArrowTop = 2,
    kArrowRight = 3,
    kArrowBottom = 4,
};

class SpeechBubble : public Element {
public:
    SpeechBubble() = default;
    // Deletes the child.
    ~SpeechBubble() override;

    // The element type "SpeechBubble" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(SpeechBubble);
    TESK_DECLARE_ELEMENT_PROPERTIES(SpeechBubble);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    Element* HitTest(Point point) override;
    // 0 for null, 7 when a child is already present, else the child's refusal or 0.
    int32_t AddChild(Element* child) override;
    void OnHostWindowChanged() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    Element* GetSingleChild() const { return child_; }

    int32_t GetArrowPlacement() const { return arrowPlacement_; }
    int32_t SetArrowPlacement(int32_t placement);
    const wchar_t* GetBubbleImageId() const { return bubbleImageId_.CStr(); }
    int32_t SetBubbleImageId(const wchar_t* id);
    const wchar_t* GetArrowImageId() const { return arrowImageId_.CStr(); }
    int32_t SetArrowImageId(const wchar_t* id);
    Dimension GetArrowOffset() const { return arrowOffset_; }
    int32_t SetArrowOffset(Dimension offset);
    bool GetHasHoverState() const { return hasHoverState_; }
    int32_t SetHasHoverState(bool hasHoverState);

    // The bubble body of the last Arrange.
    const Rect& GetBody() const { return body_; }

private:
    // Single-state sizes of the loaded images (0 x 0 when not loaded).
    SIZE GetBubbleSize(const BitmapRef& bubble) const;
    SIZE GetArrowSize(const BitmapRef& arrow) const;
    // How far the arrow sticks out of the body.
    int32_t GetArrowDepth(SIZE bubble, SIZE arrow) const;
    void PaintBubble(HDC dc, const Rect& content, const Rect& body);

    int32_t arrowPlacement_ = kArrowNone;
    WideString bubbleImageId_;
    ImageSource bubbleImage_;
    WideString arrowImageId_;
    ImageSource arrowImage_;
    Dimension arrowOffset_;
    bool hasHoverState_ = false;
    Element* child_ = nullptr;  // owned
    Rect body_;
    bool hovered_ = false;
};

}  // namespace tesk
