#pragma once

// The element type "VerticalLine" of markup: a one-pixel vertical separator through the middle of its content
// rectangle, in the inherited text colour (highlighted, disabled and plain colours follow the text style like text
// does).

#include "tesk/core/Element.h"

namespace tesk {

class VerticalLine : public Element {
public:
    VerticalLine();

    static int32_t GetClassTypeId();
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void OnTextColorChanged() override;
};

}  // namespace tesk
