#pragma once

// A panel that holds any number of children in order, and owns them.

#include "tesk/base/PointerArray.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/Panel.h"

namespace tesk {

class MultiChildPanel : public Panel {
public:
    MultiChildPanel() = default;
    // Deletes the children in index order.
    ~MultiChildPanel() override;

    TESK_DECLARE_ELEMENT_TYPE(MultiChildPanel);

    int32_t AddChild(Element* child) override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    // An index out of range appends. 0 for null, the child's refusal code, or
    // 2 when the array cannot grow (the child is detached again).
    virtual int32_t InsertChild(Element* child, int32_t index);

private:
    PointerArray children_;  // Element*, owned
};

}  // namespace tesk
