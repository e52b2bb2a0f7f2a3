#pragma once

// A panel that stacks its children side by side, left to right (mirrored for right-to-left), PaddingBetweenChildren
// apart.

#include "tesk/core/elements/MultiChildPanel.h"
#include "tesk/core/runtime/Dimension.h"

namespace tesk {

class HorizontalPanel : public MultiChildPanel {
public:
    HorizontalPanel() = default;

    static int32_t GetClassTypeId();
    // The element type "HorizontalPanel" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;

    Dimension GetPaddingBetweenChildren() const { return paddingBetweenChildren_; }
    int32_t SetPaddingBetweenChildren(Dimension value);

private:
    Dimension paddingBetweenChildren_;
};

}  // namespace tesk
