#pragma once

// The element type "HorizontalLine" of markup: a horizontal separator line (see SeparatorLine).

#include "tesk/controls/pictures/SeparatorLine.h"

namespace tesk {

class HorizontalLine : public SeparatorLine {
public:
    HorizontalLine();

    static int32_t GetClassTypeId();
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
};

}  // namespace tesk
