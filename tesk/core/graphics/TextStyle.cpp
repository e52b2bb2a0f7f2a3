/*
 * Stores the font and colour values of a TextStyle. Each setter also raises the value's mask bit,
 * so a value equal to the default still counts as set.
 */
#include "tesk/core/graphics/TextStyle.h"

namespace tesk {

bool TextStyle::SetFontName(const wchar_t* face)
{
    // The bit is raised after the copy has succeeded, so a failure does not mark a face as set.
    if (!face_.Assign(face))
        return false;
    mask_ |= kTextStyleFace;
    return true;
}

void TextStyle::SetFontSize(float size)
{
    // The comparison is false for NaN too, which therefore becomes the default.
    size_ = size > 0.0f ? size : kDefaultFontSize;
    mask_ |= kTextStyleSize;
}

void TextStyle::SetFontWeight(int32_t weight)
{
    weight_ = weight;
    mask_ |= kTextStyleWeight;
}

void TextStyle::SetItalic(bool italic)
{
    italic_ = italic ? 1 : 0;
    mask_ |= kTextStyleItalic;
}

void TextStyle::SetUnderline(bool underline)
{
    underline_ = underline ? 1 : 0;
    mask_ |= kTextStyleUnderline;
}

void TextStyle::SetTextColor(ColorValue color)
{
    textColor_ = color;
    mask_ |= kTextStyleTextColor;
}

void TextStyle::SetDisabledTextColor(ColorValue color)
{
    disabledTextColor_ = color;
    mask_ |= kTextStyleDisabledTextColor;
}

void TextStyle::SetHighlightedTextColor(ColorValue color)
{
    highlightedTextColor_ = color;
    mask_ |= kTextStyleHighlightedTextColor;
}

}  // namespace tesk
