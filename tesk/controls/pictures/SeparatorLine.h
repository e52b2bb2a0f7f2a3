#pragma once

// What "HorizontalLine" and "VerticalLine" of markup share: a one-pixel separator through the middle of the content
// rectangle, across or down, in the inherited text colour (highlighted, disabled and plain colours follow the text
// style like text does). It stretches along its direction when a stack panel lays it out.

#include "tesk/core/elements/Element.h"

namespace tesk {

class SeparatorLine : public Element {
public:
    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void OnTextColorChanged() override;

protected:
    explicit SeparatorLine(bool horizontal);

private:
    bool horizontal_;
};

}  // namespace tesk
