#pragma once

// A panel whose children all take the same inner area, each aligned in it; later children paint over earlier ones.

#include "tesk/core/elements/MultiChildPanel.h"

namespace tesk {

class OverlapPanel : public MultiChildPanel {
public:
    OverlapPanel() = default;

    static int32_t GetClassTypeId();
    // The element type "OverlapPanel" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
};

}  // namespace tesk
