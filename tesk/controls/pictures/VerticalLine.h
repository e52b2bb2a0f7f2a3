#pragma once

// The element type "VerticalLine" of markup: a vertical separator line (see SeparatorLine).

#include "tesk/controls/pictures/SeparatorLine.h"

namespace tesk {

class VerticalLine : public SeparatorLine {
public:
    VerticalLine();

    static int32_t GetClassTypeId();
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
};

}  // namespace tesk
