#pragma once

// A rich text run that starts underlined; its own text style can change that like
// any other member.

#include "tesk/controls/text/RichTextRange.h"

#include <cstdint>

namespace tesk {

class Underline : public RichTextRange {
public:
    Underline();

    static int32_t GetClassTypeId();
    // The element type "Underline" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
};

}  // namespace tesk
