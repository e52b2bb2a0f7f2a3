#pragma once

// A panel that holds at most one child, which it owns.

#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/Panel.h"

namespace tesk {

class SingleChildPanel : public Panel {
public:
    SingleChildPanel() = default;
    // Deletes the child.
    ~SingleChildPanel() override;

    TESK_DECLARE_ELEMENT_TYPE(SingleChildPanel);

    // 0 for null, 7 when a child is already present, else the child's refusal
    // code or 0.
    int32_t AddChild(Element* child) override;
    Element* GetChild(int32_t index) const override;
    int32_t GetChildCount() const override;
    Element* RemoveChild(int32_t index) override;

    Element* GetSingleChild() const { return child_; }

private:
    Element* child_ = nullptr;  // owned
};

}  // namespace tesk
