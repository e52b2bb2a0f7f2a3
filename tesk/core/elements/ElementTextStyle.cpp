// Element's font and text colours: its own TextStyle block and the values
// inherited from its ancestors.

#include "tesk/base/TeskApplication.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

// The block is made on the first set, so an element without one simply inherits. False means out
// of memory, and a later call tries again.
bool Element::EnsureTextStyle()
{
    if (!textStyle_)
        textStyle_ = new (std::nothrow) TextStyle;
    return textStyle_ != nullptr;
}

// Finds the nearest block, from this element upward, in which the attribute was set. A block
// without the bit is passed over, so attributes inherit independently: if the element sets just
// its size and the parent its weight, the size comes from the element and the weight from the
// parent.
const TextStyle* Element::FindTextStyleWith(uint32_t bit) const
{
    for (const Element* element = this; element; element = element->parent_) {
        if (element->textStyle_ && element->textStyle_->HasAll(bit))
            return element->textStyle_;
    }
    return nullptr;
}

int32_t Element::SetFontName(const wchar_t* face)
{
    // The face is mapped before it is stored, so GetFontName answers the mapped name, which may
    // differ from the one passed in.
    if (!EnsureTextStyle() || !textStyle_->SetFontName(TeskApplication::MapFontName(face)))
        return kErrorOutOfMemory;
    OnFontChanged();
    return kErrorNone;
}

int32_t Element::SetFontSize(float size)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    // It comes before EnsureTextStyle, so a refused size creates no block.
    if (!(size > 0.0f))
        return kErrorInvalidValue;
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetFontSize(TeskApplication::ApplyMinimumFontSize(size));
    OnFontChanged();
    return kErrorNone;
}

int32_t Element::SetFontWeight(int32_t weight)
{
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetFontWeight(weight);
    OnFontChanged();
    return kErrorNone;
}

int32_t Element::SetItalic(bool italic)
{
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetItalic(italic);
    OnFontChanged();
    return kErrorNone;
}

int32_t Element::SetUnderline(bool underline)
{
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetUnderline(underline);
    OnFontChanged();
    return kErrorNone;
}

int32_t Element::SetTextColor(ColorValue color)
{
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetTextColor(color);
    // Colours have their own notification, apart from the one that font changes send.
    OnTextColorChanged();
    return kErrorNone;
}

int32_t Element::SetDisabledTextColor(ColorValue color)
{
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetDisabledTextColor(color);
    OnTextColorChanged();
    return kErrorNone;
}

int32_t Element::SetHighlightedTextColor(ColorValue color)
{
    if (!EnsureTextStyle())
        return kErrorOutOfMemory;
    textStyle_->SetHighlightedTextColor(color);
    OnTextColorChanged();
    return kErrorNone;
}

const wchar_t* Element::GetFontName() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleFace);
    return style ? style->GetFontName() : kDefaultFontFace;
}

float Element::GetFontSize() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleSize);
    return style ? style->GetFontSize() : kDefaultFontSize;
}

int32_t Element::GetFontWeight() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleWeight);
    return style ? style->GetFontWeight() : kDefaultFontWeight;
}

bool Element::GetItalic() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleItalic);
    return style ? style->GetItalic() : false;
}

bool Element::GetUnderline() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleUnderline);
    return style ? style->GetUnderline() : false;
}

ColorValue Element::GetTextColor() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleTextColor);
    // Without a colour on the element or its ancestors, the system's window text colour is used.
    return style ? style->GetTextColor() : ColorValue::System(COLOR_WINDOWTEXT);
}

ColorValue Element::GetDisabledTextColor() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleDisabledTextColor);
    return style ? style->GetDisabledTextColor() : ColorValue::System(COLOR_GRAYTEXT);
}

ColorValue Element::GetHighlightedTextColor() const
{
    const TextStyle* style = FindTextStyleWith(kTextStyleHighlightedTextColor);
    return style ? style->GetHighlightedTextColor() : ColorValue::System(COLOR_HIGHLIGHTTEXT);
}

bool Element::GetInheritedFontRef(FontRef& out) const
{
    // Asks for the whole font, so the fields that mask covers are filled, from a style or from the
    // defaults.
    FontSpec font;
    GetInheritedFont(&font, kTextStyleWholeFont);
    return out.AssignSpec(font);
}

// Fills just the attributes in mask and leaves the other fields of out as they were. One climb
// serves them together, where the single getters would each walk the ancestors again.
void Element::GetInheritedFont(FontSpec* out, uint32_t mask) const
{
    if (!out)
        return;
    // Colour bits are dropped: no field here takes them, and left in they could keep the climb
    // going after the last font attribute was found.
    uint32_t wanted =
        mask & (kTextStyleFace | kTextStyleSize | kTextStyleWeight | kTextStyleItalic | kTextStyleUnderline);
    // Defaults go in first, so whatever the climb does not find is already answered.
    if (wanted & kTextStyleFace)
        out->face = kDefaultFontFace;
    if (wanted & kTextStyleSize)
        out->size = kDefaultFontSize;
    if (wanted & kTextStyleWeight)
        out->weight = kDefaultFontWeight;
    if (wanted & kTextStyleItalic)
        out->italic = false;
    if (wanted & kTextStyleUnderline)
        out->underline = false;
    for (const Element* element = this; element && wanted; element = element->parent_) {
        const TextStyle* style = element->textStyle_;
        if (!style)
            continue;
        const uint32_t found = wanted & style->GetMask();
        if (found & kTextStyleFace)
            out->face = style->GetFontName();
        if (found & kTextStyleSize)
            out->size = style->GetFontSize();
        if (found & kTextStyleWeight)
            out->weight = style->GetFontWeight();
        if (found & kTextStyleItalic)
            out->italic = style->GetItalic();
        if (found & kTextStyleUnderline)
            out->underline = style->GetUnderline();
        // Attributes found here are no longer wanted, so a farther ancestor can't overwrite them.
        // With face and size wanted, an element that sets the size leaves the face; a parent that
        // sets both then gives just its face. At zero the climb ends early.
        wanted &= ~found;
    }
}

ColorValue Element::GetEffectiveTextColor(bool highlighted) const
{
    // Highlighting is tested first, so a disabled element that is highlighted gets the highlighted
    // colour, not the disabled one.
    if (highlighted)
        return GetHighlightedTextColor();
    if (HasFlag(kFlagEffectivelyDisabled))
        return GetDisabledTextColor();
    return GetTextColor();
}

}  // namespace tesk
