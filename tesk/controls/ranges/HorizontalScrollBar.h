#pragma once

// The scroll-bar element "HorizontalScrollBar".

#include "tesk/controls/ranges/ScrollBarControlBase.h"

#include <cstdint>

namespace tesk {

class HorizontalScrollBar : public ScrollBarControlBase {
public:
    HorizontalScrollBar();

    static int32_t GetClassTypeId();
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
};

}  // namespace tesk
