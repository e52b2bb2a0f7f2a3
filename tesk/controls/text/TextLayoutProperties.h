#pragma once

// What Text and RichText share: the seven properties that place their text in
// the content rectangle (clipping, word wrap, the two alignments, the line
// limits and the access-key ampersand), with their defaults, checks and what
// a change redraws, and the property rows of both classes.
//
// Each owner keeps the values in one TextLayoutSettings field where it has
// always kept them, and takes the accessors from the empty base
// TextLayoutProperties<Owner>: it declares no virtual function and, being
// empty, takes no room, so neither class's virtual slots nor its layout move.

#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <cstdint>

namespace tesk {

class Element;

struct TextLayoutSettings {
    static constexpr int32_t kUnlimitedLines = 0x7FFFFFFF;

    int32_t textClipping = 0;
    bool wordWrap = true;
    int32_t horizontalAlignment = 0;
    int32_t verticalAlignment = 0;
    int32_t minLines = 1;
    int32_t maxLines = kUnlimitedLines;
    bool showAccelerator = false;
};

// The MnemonicMode a text measures and paints with: none unless the element
// shows its accelerator, then as its window shows keyboard cues.
int32_t GetTextMnemonicMode(const Element& element, bool showAccelerator);
// A label's access key: the next tab stop after the element takes the focus,
// when the element is shown, enabled and shows its accelerator.
void FocusNextTabStopOnAccessKey(Element& element, bool showAccelerator);

// Owner derives from Element and from this class, holds a private
// `TextLayoutSettings layout_` and befriends this class. An owner that keeps
// something built from the word wrap, the alignments or the accelerator flag
// declares its own OnTextFormatChanged, called before it is laid out or
// painted again.
template <class Owner>
class TextLayoutProperties {
public:
    static constexpr int32_t kUnlimitedLines = TextLayoutSettings::kUnlimitedLines;

    // DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS or 0.
    int32_t GetTextClipping() const { return Settings().textClipping; }
    int32_t SetTextClipping(int32_t clipping) { return Update(Settings().textClipping, clipping, kRepaint); }
    bool GetWordWrap() const { return Settings().wordWrap; }
    int32_t SetWordWrap(bool wordWrap) { return Update(Settings().wordWrap, wordWrap, kReformatAndRelayout); }
    int32_t GetHorizontalAlignment() const { return Settings().horizontalAlignment; }
    int32_t SetHorizontalAlignment(int32_t alignment)
    {
        return Update(Settings().horizontalAlignment, alignment, kReformatAndRepaint);
    }
    int32_t GetVerticalAlignment() const { return Settings().verticalAlignment; }
    int32_t SetVerticalAlignment(int32_t alignment)
    {
        return Update(Settings().verticalAlignment, alignment, kReformatAndRepaint);
    }
    // Both refuse 0 and below with kErrorInvalidValue.
    int32_t GetMinLines() const { return Settings().minLines; }
    int32_t SetMinLines(int32_t lines)
    {
        return lines > 0 ? Update(Settings().minLines, lines, kRelayout) : kErrorInvalidValue;
    }
    int32_t GetMaxLines() const { return Settings().maxLines; }
    int32_t SetMaxLines(int32_t lines)
    {
        return lines > 0 ? Update(Settings().maxLines, lines, kRelayout) : kErrorInvalidValue;
    }
    bool GetShowAccelerator() const { return Settings().showAccelerator; }
    int32_t SetShowAccelerator(bool show) { return Update(Settings().showAccelerator, show, kReformatAndRelayout); }

protected:
    void OnTextFormatChanged() {}
    int32_t GetMnemonicMode() const { return GetTextMnemonicMode(Self(), Settings().showAccelerator); }
    void FocusNextTabStopOnAccessKey() { tesk::FocusNextTabStopOnAccessKey(Self(), Settings().showAccelerator); }

private:
    enum Effect { kRepaint, kRelayout, kReformatAndRepaint, kReformatAndRelayout };

    Owner& Self() { return static_cast<Owner&>(*this); }
    const Owner& Self() const { return static_cast<const Owner&>(*this); }
    TextLayoutSettings& Settings() { return Self().layout_; }
    const TextLayoutSettings& Settings() const { return Self().layout_; }

    template <class T>
    int32_t Update(T& field, T value, Effect effect)
    {
        if (field == value)
            return kErrorNone;
        field = value;
        Owner& owner = Self();
        if (effect == kReformatAndRepaint || effect == kReformatAndRelayout)
            owner.OnTextFormatChanged();
        if (effect == kRelayout || effect == kReformatAndRelayout)
            owner.InvalidateLayout();
        else
            owner.Invalidate(nullptr);
        return kErrorNone;
    }
};

// The owner's own property rows: its Text, then the seven above.
template <class Owner>
inline constexpr PropertyEntry kTextPropertyRows[] = {
    MakeProperty<TextAdapter, &Owner::SetText, &Owner::GetText>(L"Text"),
    MakeProperty<EnumAdapter<kTextClippingNames>, &Owner::SetTextClipping, &Owner::GetTextClipping, Owner>(
        L"TextClipping"),
    MakeProperty<BoolAdapter, &Owner::SetWordWrap, &Owner::GetWordWrap, Owner>(L"WordWrap"),
    MakeProperty<EnumAdapter<kHorizontalAlignmentNames>, &Owner::SetHorizontalAlignment, &Owner::GetHorizontalAlignment,
        Owner>(L"HorizontalAlignment"),
    MakeProperty<EnumAdapter<kVerticalAlignmentNames>, &Owner::SetVerticalAlignment, &Owner::GetVerticalAlignment,
        Owner>(L"VerticalAlignment"),
    MakeProperty<PositiveIntAdapter, &Owner::SetMinLines, &Owner::GetMinLines, Owner>(L"MinLines"),
    MakeProperty<PositiveIntAdapter, &Owner::SetMaxLines, &Owner::GetMaxLines, Owner>(L"MaxLines"),
    MakeProperty<BoolAdapter, &Owner::SetShowAccelerator, &Owner::GetShowAccelerator, Owner>(L"ShowAccelerator"),
};

}  // namespace tesk
