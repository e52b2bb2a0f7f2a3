/*
 * Stores a drag's text, and its format only once the text is stored.
 */
#include "tesk/core/windows/DragData.h"

namespace tesk {

bool DragData::SetText(const wchar_t* text, int32_t format)
{
    if (!text_.Assign(text))
        return false;
    format_ = format;
    return true;
}

}  // namespace tesk
