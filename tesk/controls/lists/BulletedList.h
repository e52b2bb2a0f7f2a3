#pragma once

// A vertical stack that draws a bullet in a column beside each visible child
// (left, or right for right-to-left layout). A bullet is a text made from a
// format with the item number, an image, or both, in a font and colours of
// its own that follow the list's until set.

#include "tesk/base/StringList.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/ElementTypeDefinition.h"
#include "tesk/core/elements/ImageSource.h"
#include "tesk/core/elements/MultiChildPanel.h"
#include "tesk/core/graphics/ColorValue.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/runtime/Dimension.h"

#include <cstdint>

namespace tesk {

class FontRef;

// The bullet text of an item: "#" is the 1-based item number, "##" one "#",
// anything else itself. Empty for a null format.
bool FormatBullet(const wchar_t* format, int32_t itemIndex, WideString& out);

class BulletedList : public MultiChildPanel {
public:
    // The default bullet: a dot in the Symbol font.
    static constexpr wchar_t kDefaultBullet[] = L"\x00B7";
    static constexpr const wchar_t* kDefaultBulletFace = L"Symbol";
    static constexpr int32_t kDefaultBulletTextPadding = 9;

    BulletedList();

    // The element type "BulletedList" of markup.
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(BulletedList);
    TESK_DECLARE_ELEMENT_PROPERTIES(BulletedList);

    void Measure(Size available) override;
    void Arrange(const Rect& rect) override;
    void Paint(HDC dc, const Rect* clip, bool highlighted) override;
    void OnFontChanged() override;
    void OnTextColorChanged() override;

    Dimension GetPaddingBetweenChildren() const { return paddingBetweenChildren_; }
    int32_t SetPaddingBetweenChildren(Dimension value);
    Dimension GetBulletTextPadding() const { return bulletTextPadding_; }
    int32_t SetBulletTextPadding(Dimension value);
    int32_t GetBulletHorizontalAlignment() const { return bulletHorizontalAlignment_; }
    int32_t SetBulletHorizontalAlignment(int32_t alignment);
    const wchar_t* GetBulletImageId() const { return bulletImageId_.CStr(); }
    int32_t SetBulletImageId(const wchar_t* id);
    const wchar_t* GetBulletFormatText() const { return bulletFormat_.CStr(); }
    int32_t SetBulletFormat(const wchar_t* format);
    bool GetShowBulletForSingleChild() const { return showBulletForSingleChild_; }
    int32_t SetShowBulletForSingleChild(bool show);

    // The bullet style: set members win, the others are the list's.
    int32_t SetBulletFontName(const wchar_t* face);
    int32_t SetBulletFontSize(float size);
    int32_t SetBulletFontWeight(int32_t weight);
    int32_t SetBulletItalic(bool italic);
    int32_t SetBulletUnderline(bool underline);
    int32_t SetBulletColor(ColorValue color);
    int32_t SetDisabledBulletColor(ColorValue color);
    int32_t SetHighlightedBulletColor(ColorValue color);
    const wchar_t* GetBulletFontName() const;
    float GetBulletFontSize() const;
    int32_t GetBulletFontWeight() const;
    bool GetBulletItalic() const;
    bool GetBulletUnderline() const;
    ColorValue GetBulletColor() const;
    ColorValue GetDisabledBulletColor() const;
    ColorValue GetHighlightedBulletColor() const;

    bool ShowsBullets() const;
    // The format, or the default bullet when it is empty.
    const wchar_t* GetBulletFormat() const;
    bool IsNumbered() const { return numbered_; }
    // The cached text of the item's bullet; null when the cache cannot grow.
    const wchar_t* GetBulletText(int32_t itemIndex);
    void GetBulletFont(FontSpec* out, uint32_t members) const;
    void GetBulletFontRef(FontRef& out) const;

    // Values of the last Measure.
    int32_t GetBulletColumnWidth() const { return bulletColumnWidth_; }
    int32_t GetBulletHeight() const { return bulletHeight_; }
    int32_t GetVisibleChildCount() const { return visibleChildCount_; }

private:
    void UpdateNumbering();
    void MeasureBullets();

    Dimension paddingBetweenChildren_;
    Dimension bulletTextPadding_;
    int32_t bulletHorizontalAlignment_ = 0;
    bool numbered_ = false;
    WideString bulletFormat_;
    WideString bulletImageId_;
    ImageSource bulletImage_;
    bool showBulletForSingleChild_ = true;
    TextStyle bulletTextStyle_;
    int32_t bulletColumnWidth_ = 0;
    int32_t bulletHeight_ = 0;
    int32_t visibleChildCount_ = 0;
    StringList bulletTexts_;
};

}  // namespace tesk
