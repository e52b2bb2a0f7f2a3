#pragma once

// A panel with one child, placed and aligned within the panel's inner area.

#include "tesk/core/elements/SingleChildPanel.h"

namespace tesk {

class Container : public SingleChildPanel {
public:
    Container() = default;

    static int32_t GetClassTypeId();
    // The element type "Container" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
};

}  // namespace tesk
