/*
 * Turns an image property's text into a bitmap in two stages. Set parses the text once and either
 * loads the bitmap or records a name; Resolve looks the name up anew on each call, so nothing
 * found there is stored.
 */
#include "tesk/core/elements/ImageSource.h"

#include "tesk/core/elements/BitmapElementResource.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ResourceCollection.h"

#include <cwctype>

namespace tesk {

bool ImageSource::Set(const wchar_t* text)
{
    // The old state goes first, as namePart_ points into the buffer that Assign is about to
    // replace.
    bitmap_.Release();
    isReference_ = 0;
    namePart_ = nullptr;
    if (!imageId_.Assign(text ? text : L"")) {
        imageId_.Clear();
        return false;
    }
    namePart_ = imageId_.CStr();
    const wchar_t* cursor = namePart_;
    while (*cursor && std::iswspace(*cursor))
        ++cursor;
    if (*cursor == L'*') {
        ++cursor;
        while (*cursor && std::iswspace(*cursor))
            ++cursor;
        isReference_ = 1;
        namePart_ = cursor;
        return true;
    }
    return bitmap_.Load(imageId_.CStr());
}

BitmapRef ImageSource::Resolve(Element* lookup) const
{
    // With an element, a failed lookup falls through to bitmap_; the global collection is asked
    // only when lookup is null.
    if (isReference_) {
        if (lookup) {
            if (const BitmapRef* bitmap = lookup->FindBitmapResource(GetNamePart()))
                return *bitmap;
        } else if (auto* resource =
                       static_cast<BitmapElementResource*>(FindGlobalResource(GetNamePart(), kResourceBitmap))) {
            return resource->GetBitmap();
        }
    }
    return bitmap_;
}

}  // namespace tesk
