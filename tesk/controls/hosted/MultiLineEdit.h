#pragma once

// The multi-line text entry of markup: an Edit of several lines with scroll
// bars, word wrap, and switches for line breaks and tabs that also hold for
// pasted text.

#include "tesk/controls/hosted/Edit.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

namespace tesk {

class MultiLineEdit : public Edit {
public:
    // ScrollBars bits.
    static constexpr int32_t kScrollBarHorizontal = 1;
    static constexpr int32_t kScrollBarVertical = 2;

    MultiLineEdit() = default;

    // The element type "MultiLineEdit" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(MultiLineEdit);
    TESK_DECLARE_ELEMENT_PROPERTIES(MultiLineEdit);

    void Measure(Size available) override;
    bool WantsTabKey() const override;
    bool WantsEnterKey() const override;
    // The text is not selected.
    void OnGotFocus() override;
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnControlCreated() override;
    uint32_t GetControlStyle() const override;
    void FilterPastedText(WideString& text) override;

    int32_t GetLines() const { return lines_; }
    int32_t SetLines(int32_t lines);
    int32_t GetScrollBars() const { return scrollBars_; }
    int32_t SetScrollBars(int32_t scrollBars);
    // Takes effect with the next control.
    bool GetWordWrap() const { return wordWrap_; }
    int32_t SetWordWrap(bool wordWrap);
    bool GetAllowLineBreaks() const { return allowLineBreaks_; }
    int32_t SetAllowLineBreaks(bool allow);
    bool GetAllowTabs() const { return allowTabs_; }
    int32_t SetAllowTabs(bool allow);

private:
    void ApplyScrollBars();
    void ApplyWantReturn();

    int32_t lines_ = 5;
    int32_t scrollBars_ = kScrollBarHorizontal | kScrollBarVertical;
    bool wordWrap_ = true;
    bool allowLineBreaks_ = true;
    bool allowTabs_ = false;
};

}  // namespace tesk
