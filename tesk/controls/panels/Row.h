#pragma once

// A row of a RowGridPanel: its children are the cells of that row, in order.

#include "tesk/controls/panels/CellGroup.h"

#include <cstdint>

namespace tesk {

class Row : public CellGroup {
public:
    Row() = default;

    static int32_t GetClassTypeId();
    // The element type "Row" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    // Null or a RowGridPanel; any other parent is refused with a registered error.
    int32_t SetParent(Element* parent) override;
};

}  // namespace tesk
