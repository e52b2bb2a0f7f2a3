#pragma once

// The slider element "VerticalSlider".

#include "tesk/controls/ranges/Slider.h"

#include <cstdint>

namespace tesk {

class VerticalSlider : public Slider {
public:
    VerticalSlider() : Slider(false) {}

    static int32_t GetClassTypeId();
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
};

}  // namespace tesk
