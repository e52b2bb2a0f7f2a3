#pragma once

// A rich text run that starts bold (weight 700); its own text style can change that like
// any other member.

#include "tesk/controls/text/RichTextRange.h"

#include <cstdint>

namespace tesk {

class Bold : public RichTextRange {
public:
    Bold();

    static int32_t GetClassTypeId();
    // The element type "Bold" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
};

}  // namespace tesk
