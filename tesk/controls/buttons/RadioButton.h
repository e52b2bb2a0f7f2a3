#pragma once

// The radio button: selecting one clears the others of its group anywhere in
// its tree, arrow keys move the selection within the group, and taking the
// focus from the keyboard selects it. Only the selected button of a group is
// a tab stop. Drawn as a check box with a radio glyph.

#include "tesk/base/WideString.h"
#include "tesk/controls/buttons/ButtonBase.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"

#include <cstdint>

namespace tesk {

class RadioButton : public ButtonBase {
public:
    RadioButton();
    ~RadioButton() override;

    // The element type "RadioButton" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(RadioButton);
    TESK_DECLARE_ELEMENT_PROPERTIES(RadioButton);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void OnHostWindowChanged() override;
    int32_t GetAccessibleRole() override;
    uint32_t GetAccessibleState() override;
    bool OnButtonDown(int32_t button, Point* point, Element* target) override;
    bool OnButtonUp(int32_t button, Point* point, Element* target) override;
    void OnCaptureLost() override;
    void OnGotFocus() override;
    bool OnKeyDown(UINT virtualKey, LPARAM keyData, Element* target) override;
    void OnClick() override;
    void PaintContent(HDC dc, const Rect& content, bool highlighted) override;

    bool GetSelected() const { return selected_; }
    // Selecting clears the other buttons of the group; raises no notification.
    int32_t SetSelected(bool selected);
    const wchar_t* GetRadioGroupId() const { return radioGroupId_.CStr(); }
    int32_t SetRadioGroupId(const wchar_t* id);
    bool GetLooksLikeButton() const { return looksLikeButton_; }
    int32_t SetLooksLikeButton(bool value);
    const wchar_t* GetRadioMarkImageId() const { return radioMarkImage_.GetImageId().CStr(); }
    int32_t SetRadioMarkImageId(const wchar_t* id);
    Dimension GetRadioMarkTextPadding() const { return radioMarkTextPadding_; }
    int32_t SetRadioMarkTextPadding(Dimension value);

    bool IsInGroupOf(const RadioButton& other) const;
    // The next or previous shown, enabled member of the group in document
    // order, wrapping around the tree; null when there is no other.
    RadioButton* FindNextInGroup();
    RadioButton* FindPreviousInGroup();
    SIZE GetGlyphSize();

private:
    GlyphLook MakeLook(const BitmapRef& strip) const;

    bool selected_ = false;
    WideString radioGroupId_;
    ImageSource radioMarkImage_;  // holds the image id
    Dimension radioMarkTextPadding_ {6};
    bool leftButtonDown_ = false;

protected:
    bool looksLikeButton_ = false;
};

// The radio button that a tab container makes for each page: always the
// button look, no focus rectangle and no tab stop. Not an element type of
// markup.
class TabButton : public RadioButton {
public:
    // Selects the page of that index in the container (the tab container's part).
    using TabSelectionHandler = void (*)(Element* container, int32_t index);

    TabButton();

    TESK_DECLARE_ELEMENT_TYPE(TabButton);

    static Element* Create();
    // One handler for the process; null removes it.
    static void SetTabSelectionHandler(TabSelectionHandler handler);

    bool OnRadioButtonSelected(Element* source) override;
};

}  // namespace tesk
