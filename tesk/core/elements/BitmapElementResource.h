#pragma once

// A bitmap resource: loaded by resource id through the shared bitmap cache,
// or decoded from Base-64 text embedded in the markup.

#include "tesk/core/elements/ElementResource.h"
#include "tesk/core/graphics/BitmapRef.h"

namespace tesk {

class BitmapElementResource : public ElementResource {
public:
    BitmapElementResource() noexcept : ElementResource(kResourceBitmap) {}

    const BitmapRef& GetBitmap() const { return bitmap_; }
    // Both kErrorCannotChangeNow once frozen, else 0 even when nothing loads
    // (the bitmap is then empty or 0 x 0).
    int32_t SetResourceId(const wchar_t* id);
    int32_t SetBase64Data(const wchar_t* text);

    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;

private:
    BitmapRef bitmap_;
};

}  // namespace tesk
