#pragma once

// The single-line text entry of markup: a Windows EDIT control hosted through
// HwndControl. The control holds the text; the element adds the border, a
// natural size in average characters, filters for typed and pasted
// characters, read-only state, a length limit, alignment and the two text
// notifications that bubble up the tree.

#include "tesk/base/WideString.h"
#include "tesk/controls/hosted/HwndControl.h"
#include "tesk/core/elements/ElementTypeDefinition.h"

#include <cstdint>

namespace tesk {

class Edit : public HwndControl {
public:
    // ThemeEditActiveBorder and ThemeEditInactiveBorder.
    static constexpr ColorValue kActiveBorderColor {-26};
    static constexpr ColorValue kInactiveBorderColor {-27};

    Edit();

    // The element type "Edit" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Edit);
    TESK_DECLARE_ELEMENT_PROPERTIES(Edit);

    // One line.
    void Measure(Size available) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void RepositionChildHwnds() override;
    bool WantsCharacters() const override;
    void OnRightToLeftChanged(bool rightToLeft) override;
    // Selects the whole text.
    void OnGotFocus() override;
    LRESULT OnControlCommand(WORD code, bool& handled) override;
    // Typed characters and pastes pass the filters.
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnControlCreated() override;
    uint32_t GetControlStyle() const override;
    // Adds extended style bits for the alignment; never removes any.
    void ApplyExtendedStyle() override;

    // Removes what typing the text would have rejected.
    virtual void FilterPastedText(WideString& text);

    bool GetReadOnly() const { return readOnly_; }
    int32_t SetReadOnly(bool readOnly);
    int32_t GetMaxCharacters() const { return maxCharacters_; }
    int32_t SetMaxCharacters(int32_t count);
    // Left or Right; Center is refused.
    int32_t GetHorizontalAlignment() const { return horizontalAlignment_; }
    int32_t SetHorizontalAlignment(int32_t alignment);
    bool GetAllowHighAnsiCharacters() const { return allowHighAnsi_; }
    int32_t SetAllowHighAnsiCharacters(bool allow);
    bool GetAllowUnicodeCharacters() const { return allowUnicode_; }
    int32_t SetAllowUnicodeCharacters(bool allow);
    const wchar_t* GetAllowedCharacters() const { return allowedCharacters_.CStr(); }
    int32_t SetAllowedCharacters(const wchar_t* characters);
    const wchar_t* GetDisallowedCharacters() const { return disallowedCharacters_.CStr(); }
    int32_t SetDisallowedCharacters(const wchar_t* characters);

    // Whether typing the character would put it into the control.
    bool AcceptsTypedCharacter(wchar_t character) const;

    // The sound of a rejected character; tests replace it to hear it.
    using BeepFunction = void (*)();
    static void SetBeepFunction(BeepFunction beep);
    static void Beep();

protected:
    explicit Edit(const wchar_t* controlClassName);

    // The text the control shows goes when a filter changes.
    void ClearControlText();

private:
    LRESULT Paste();
    int32_t SetFilterFlag(bool& member, bool value);
    int32_t SetFilterText(WideString& member, const wchar_t* value);

    bool readOnly_ = false;
    int32_t maxCharacters_ = 0;
    int32_t horizontalAlignment_ = 0;
    bool allowHighAnsi_ = true;
    bool allowUnicode_ = true;
    WideString allowedCharacters_;
    WideString disallowedCharacters_;
};

}  // namespace tesk
