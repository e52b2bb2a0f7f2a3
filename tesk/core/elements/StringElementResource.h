#pragma once

// A text resource: markup names it by Id where a control wants a string.

#include "tesk/core/elements/ElementResource.h"

namespace tesk {

class StringElementResource : public ElementResource {
public:
    StringElementResource() noexcept : ElementResource(kResourceString) {}

    const WideString& GetText() const { return text_; }
    // kErrorCannotChangeNow once frozen.
    int32_t SetText(const wchar_t* text);

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;

private:
    WideString text_;
};

}  // namespace tesk
