#pragma once

// A column of a ColumnGridPanel: its children are the cells of that column, in order.

#include "tesk/controls/panels/CellGroup.h"

#include <cstdint>

namespace tesk {

class Column : public CellGroup {
public:
    Column() = default;

    static int32_t GetClassTypeId();
    // The element type "Column" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    // Null or a ColumnGridPanel; any other parent is refused with a registered error.
    int32_t SetParent(Element* parent) override;
};

}  // namespace tesk
