#pragma once

// The value behind an image property of a control: either a bitmap loaded at
// once by resource id, or ("*Name") a reference to a Bitmap resource that is
// resolved from the element at paint time, so resources added later or
// replaced in an ancestor show at the next paint.

#include "tesk/base/WideString.h"
#include "tesk/core/graphics/BitmapRef.h"

#include <cstdint>

namespace tesk {

class Element;

class ImageSource {
public:
    ImageSource() noexcept = default;
    // The name part points into the image id: a copy would point into the
    // source's text.
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    // Releases the bitmap and takes the text; leading blanks, '*' and blanks
    // make a reference, anything else is loaded now. False without memory
    // (the source is then empty).
    bool Set(const wchar_t* text);
    // For a reference, the bitmap of the Bitmap resource found from lookup
    // (the global collection without an element); otherwise, or when none is
    // found, the source's own bitmap (empty for a reference).
    BitmapRef Resolve(Element* lookup) const;

    const WideString& GetImageId() const { return imageId_; }
    const wchar_t* GetNamePart() const { return namePart_ ? namePart_ : L""; }
    bool IsReference() const { return isReference_ != 0; }
    const BitmapRef& GetBitmap() const { return bitmap_; }

private:
    WideString imageId_;
    const wchar_t* namePart_ = nullptr;  // into imageId_
    BitmapRef bitmap_;
    uint8_t isReference_ = 0;
};

}  // namespace tesk
