/*
 * Stacks children vertically and draws a text or image bullet in a column beside each visible one.
 * Measure first calls MeasureBullets, which counts the visible children, rebuilds the text cache
 * and fixes the column width and bullet height. Arrange and Paint reuse those values, so they
 * depend on a Measure made since the last change that affects layout. Setters that can change the
 * bullet's size invalidate the layout, while those for colour and alignment only repaint. Numbers
 * count visible children, so a collapsed child takes neither a row nor a number.
 */
#include "tesk/controls/lists/BulletedList.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "win32/WindowDc.h"

#include <algorithm>

namespace tesk {

namespace {

using HorizontalAlignmentAdapter = EnumAdapter<kHorizontalAlignmentNames>;
using FontWeightAdapter = EnumAdapter<kFontWeightNames>;

// About a quarter of the 255 that Paint passes for the image beside an enabled child.
constexpr BYTE kDisabledImageAlpha = 64;

// Ties each property name to its setter and getter. BulletFormat reads GetBulletFormatText, the
// stored text, and not GetBulletFormat, which would report the default bullet for an empty format.
const PropertyEntry kBulletedListProperties[] = {
    MakeProperty<DimensionAdapter, &BulletedList::SetPaddingBetweenChildren, &BulletedList::GetPaddingBetweenChildren>(
        L"PaddingBetweenChildren"),
    MakeProperty<DimensionAdapter, &BulletedList::SetBulletTextPadding, &BulletedList::GetBulletTextPadding>(
        L"BulletTextPadding"),
    MakeProperty<HorizontalAlignmentAdapter, &BulletedList::SetBulletHorizontalAlignment,
        &BulletedList::GetBulletHorizontalAlignment>(L"BulletHorizontalAlignment"),
    MakeProperty<TextAdapter, &BulletedList::SetBulletImageId, &BulletedList::GetBulletImageId>(L"BulletImageId"),
    MakeProperty<TextAdapter, &BulletedList::SetBulletFormat, &BulletedList::GetBulletFormatText>(L"BulletFormat"),
    MakeProperty<BoolAdapter, &BulletedList::SetShowBulletForSingleChild, &BulletedList::GetShowBulletForSingleChild>(
        L"ShowBulletForSingleChild"),
    MakeProperty<TextAdapter, &BulletedList::SetBulletFontName, &BulletedList::GetBulletFontName>(L"BulletFontName"),
    MakeProperty<FloatAdapter, &BulletedList::SetBulletFontSize, &BulletedList::GetBulletFontSize>(L"BulletFontSize"),
    MakeProperty<FontWeightAdapter, &BulletedList::SetBulletFontWeight, &BulletedList::GetBulletFontWeight>(
        L"BulletFontWeight"),
    MakeProperty<BoolAdapter, &BulletedList::SetBulletItalic, &BulletedList::GetBulletItalic>(L"BulletItalic"),
    MakeProperty<BoolAdapter, &BulletedList::SetBulletUnderline, &BulletedList::GetBulletUnderline>(L"BulletUnderline"),
    MakeProperty<ColorAdapter, &BulletedList::SetBulletColor, &BulletedList::GetBulletColor>(L"BulletColor"),
    MakeProperty<ColorAdapter, &BulletedList::SetDisabledBulletColor, &BulletedList::GetDisabledBulletColor>(
        L"DisabledBulletColor"),
    MakeProperty<ColorAdapter, &BulletedList::SetHighlightedBulletColor, &BulletedList::GetHighlightedBulletColor>(
        L"HighlightedBulletColor"),
};
constexpr PropertyTable kBulletedListPropertyTable = MakePropertyTable(kBulletedListProperties);

// Measuring, arranging and painting share this test, null check included. If one of them counted
// differently, numbers and rows would no longer match the measured column.
bool IsShown(const Element* child)
{
    return child && !child->HasFlag(kFlagCollapsed);
}

}  // namespace

// Scans once from left to right and takes "##" as a pair before a single "#" counts as the number.
// For itemIndex 4, "#." gives "5." and "###" gives "#5". When an append fails the result is false
// and out may hold only the first part of the text.
bool FormatBullet(const wchar_t* format, int32_t itemIndex, WideString& out)
{
    out.Clear();
    if (!format)
        return true;
    WideString number;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'#') {
            if (!out.Append(p, 1))
                return false;
        } else if (p[1] == L'#') {
            if (!out.Append(L"#", 1))
                return false;
            // Steps over the second "#" of the pair; otherwise the next round would read it as a
            // number.
            ++p;
        } else {
            if (!number.FormatInteger(false, LOCALE_INVARIANT, itemIndex + 1) || !out.Append(number))
                return false;
        }
    }
    return true;
}

BulletedList::BulletedList()
{
    bulletTextPadding_ = Dimension(kDefaultBulletTextPadding);
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(BulletedList, MultiChildPanel);
TESK_DEFINE_ELEMENT_PROPERTIES(BulletedList, MultiChildPanel, kBulletedListPropertyTable);

int32_t BulletedList::SetPaddingBetweenChildren(Dimension value)
{
    return SetLayoutField(paddingBetweenChildren_, value);
}

int32_t BulletedList::SetBulletTextPadding(Dimension value)
{
    return SetLayoutField(bulletTextPadding_, value);
}

int32_t BulletedList::SetBulletHorizontalAlignment(int32_t alignment)
{
    // Alignment only moves the text within a column whose width stays the same, so a repaint is
    // enough.
    if (alignment != bulletHorizontalAlignment_) {
        bulletHorizontalAlignment_ = alignment;
        Invalidate(nullptr);
    }
    return kErrorNone;
}

int32_t BulletedList::SetBulletImageId(const wchar_t* id)
{
    if (StrEquals(bulletImageId_.CStr(), id))
        return kErrorNone;
    if (!bulletImageId_.Assign(id) || !bulletImage_.Set(id))
        return kErrorOutOfMemory;
    // The image's size enters the column width and the row height, so a new image needs a new
    // layout.
    InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletFormat(const wchar_t* format)
{
    if (StrEquals(bulletFormat_.CStr(), format))
        return kErrorNone;
    if (!bulletFormat_.Assign(format))
        return kErrorOutOfMemory;
    // Also invalidates the layout. That matters for the cached texts, which still come from the
    // old format until MeasureBullets clears them.
    UpdateNumbering();
    return kErrorNone;
}

int32_t BulletedList::SetShowBulletForSingleChild(bool show)
{
    if (show == showBulletForSingleChild_)
        return kErrorNone;
    showBulletForSingleChild_ = show;
    // With no child or with several, ShowsBullets gives the same result for either value of the
    // flag, so only a count of exactly one needs a new layout. The count is the one from the last
    // Measure.
    if (visibleChildCount_ == 1)
        InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletFontName(const wchar_t* face)
{
    // Setting a face has a second effect: GetBulletFontRef then stops replacing the face with
    // Symbol for the default dot.
    if (!bulletTextStyle_.SetFontName(TeskApplication::MapFontName(face)))
        return kErrorOutOfMemory;
    InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletFontSize(float size)
{
    // The minimum is applied before storing, so GetBulletFontSize returns the adjusted size and
    // not necessarily the one passed in.
    bulletTextStyle_.SetFontSize(TeskApplication::ApplyMinimumFontSize(size));
    InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletFontWeight(int32_t weight)
{
    bulletTextStyle_.SetFontWeight(weight);
    InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletItalic(bool italic)
{
    bulletTextStyle_.SetItalic(italic);
    InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletUnderline(bool underline)
{
    bulletTextStyle_.SetUnderline(underline);
    InvalidateLayout();
    return kErrorNone;
}

int32_t BulletedList::SetBulletColor(ColorValue color)
{
    bulletTextStyle_.SetTextColor(color);
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t BulletedList::SetDisabledBulletColor(ColorValue color)
{
    bulletTextStyle_.SetDisabledTextColor(color);
    Invalidate(nullptr);
    return kErrorNone;
}

int32_t BulletedList::SetHighlightedBulletColor(ColorValue color)
{
    bulletTextStyle_.SetHighlightedTextColor(color);
    Invalidate(nullptr);
    return kErrorNone;
}

// This and the getters below return the bullet style's member if it was set and the list's value
// otherwise. For the face this can differ from what is drawn: the default dot uses
// kDefaultBulletFace while no face is set.
const wchar_t* BulletedList::GetBulletFontName() const
{
    return bulletTextStyle_.HasAll(kTextStyleFace) ? bulletTextStyle_.GetFontName() : GetFontName();
}

float BulletedList::GetBulletFontSize() const
{
    return bulletTextStyle_.HasAll(kTextStyleSize) ? bulletTextStyle_.GetFontSize() : GetFontSize();
}

int32_t BulletedList::GetBulletFontWeight() const
{
    return bulletTextStyle_.HasAll(kTextStyleWeight) ? bulletTextStyle_.GetFontWeight() : GetFontWeight();
}

bool BulletedList::GetBulletItalic() const
{
    return bulletTextStyle_.HasAll(kTextStyleItalic) ? bulletTextStyle_.GetItalic() : GetItalic();
}

bool BulletedList::GetBulletUnderline() const
{
    return bulletTextStyle_.HasAll(kTextStyleUnderline) ? bulletTextStyle_.GetUnderline() : GetUnderline();
}

ColorValue BulletedList::GetBulletColor() const
{
    return bulletTextStyle_.HasAll(kTextStyleTextColor) ? bulletTextStyle_.GetTextColor() : GetTextColor();
}

ColorValue BulletedList::GetDisabledBulletColor() const
{
    return bulletTextStyle_.HasAll(kTextStyleDisabledTextColor) ? bulletTextStyle_.GetDisabledTextColor()
                                                                : GetDisabledTextColor();
}

ColorValue BulletedList::GetHighlightedBulletColor() const
{
    return bulletTextStyle_.HasAll(kTextStyleHighlightedTextColor) ? bulletTextStyle_.GetHighlightedTextColor()
                                                                   : GetHighlightedTextColor();
}

bool BulletedList::ShowsBullets() const
{
    // Rests on the count from the last MeasureBullets. No visible child gives false whatever the
    // flag says.
    return visibleChildCount_ > 1 || (visibleChildCount_ == 1 && showBulletForSingleChild_);
}

const wchar_t* BulletedList::GetBulletFormat() const
{
    return bulletFormat_.IsEmpty() ? kDefaultBullet : bulletFormat_.CStr();
}

// Finds out whether the texts differ between items, reading "##" the same way as FormatBullet.
// "#." and "###" are numbered, while "##" and "-" are not. The two scans must agree, or numbered
// items would all share the first text.
void BulletedList::UpdateNumbering()
{
    numbered_ = false;
    for (const wchar_t* p = bulletFormat_.CStr(); p && *p; ++p) {
        if (*p != L'#')
            continue;
        if (p[1] == L'#') {
            ++p;
            continue;
        }
        numbered_ = true;
        break;
    }
    InvalidateLayout();
}

const wchar_t* BulletedList::GetBulletText(int32_t itemIndex)
{
    // Without a number all items share entry 0, so one cached text serves the whole list. A
    // negative index is treated as the first item.
    const int32_t index = numbered_ ? std::max(itemIndex, 0) : 0;
    // The cache is filled up to the index with the texts of the items before
    // it, so every cached text is the built one.
    WideString text;
    // The entry count is also the index of the next text to build. With two texts cached and index
    // 4 wanted, the loop adds those of items 2, 3 and 4, which "#" turns into "3", "4" and "5".
    // The returned pointer belongs to the cache, so it must not be kept across a Measure, which
    // clears it.
    while (bulletTexts_.GetCount() <= index) {
        if (!FormatBullet(GetBulletFormat(), bulletTexts_.GetCount(), text) || !bulletTexts_.Append(text.CStr()))
            return nullptr;
    }
    return bulletTexts_.At(index)->CStr();
}

void BulletedList::GetBulletFont(FontSpec* out, uint32_t members) const
{
    // Splits the requested members into those set on the bullet style and the rest, which are
    // fetched from the list. Set members that were not requested are left out of own and so are
    // not written below.
    const uint32_t own = bulletTextStyle_.GetMask() & members;
    GetInheritedFont(out, members & ~own);
    if (own & kTextStyleFace)
        out->face = bulletTextStyle_.GetFontName();
    if (own & kTextStyleSize)
        out->size = bulletTextStyle_.GetFontSize();
    if (own & kTextStyleWeight)
        out->weight = bulletTextStyle_.GetFontWeight();
    if (own & kTextStyleItalic)
        out->italic = bulletTextStyle_.GetItalic();
    if (own & kTextStyleUnderline)
        out->underline = bulletTextStyle_.GetUnderline();
}

void BulletedList::GetBulletFontRef(FontRef& out) const
{
    FontSpec font;
    GetBulletFont(&font, kTextStyleWholeFont);
    // The default bullet's character is a dot in Symbol, so that face goes with it unless the user
    // set one. A format of the user's own keeps the normal face, because Symbol would show its
    // letters as other signs.
    if (bulletFormat_.IsEmpty() && !bulletTextStyle_.HasAll(kTextStyleFace))
        font.face = kDefaultBulletFace;
    out.AssignSpec(font);
}

void BulletedList::MeasureBullets()
{
    // Reset before the early returns, so a collapsed list or one without bullets reserves no
    // column and keeps no values from an earlier pass.
    bulletColumnWidth_ = 0;
    bulletHeight_ = 0;
    visibleChildCount_ = 0;
    bulletTexts_.Clear();
    if (HasFlag(kFlagEffectivelyCollapsed))
        return;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (IsShown(GetChild(i)))
            ++visibleChildCount_;
    }
    // Must follow the count above, because ShowsBullets reads visibleChildCount_.
    if (!ShowsBullets())
        return;

    win32::WindowDc dc(GetHostWindow());
    FontRef font;
    GetBulletFontRef(font);
    const BitmapRef image = bulletImage_.Resolve(this);
    const SIZE imageSize = image.GetHandle() ? image.GetSize() : SIZE {0, 0};
    int32_t width = 0;
    int32_t height = 0;
    // An image without a format is drawn alone, so its size is the bullet's size. In the other
    // branch the bullet has to hold the larger of text and image in each direction, as Paint may
    // draw one over the other.
    if (bulletFormat_.IsEmpty() && image.GetHandle()) {
        width = imageSize.cx;
        height = imageSize.cy;
    } else {
        const bool rightToLeft = IsEffectivelyRightToLeft();
        // Numbered texts differ in width, as "9." and "10." do, so each one is measured and the
        // widest sets the column. An unnumbered list needs a single measurement.
        const int32_t items = numbered_ ? visibleChildCount_ : 1;
        for (int32_t item = 0; item < items; ++item) {
            const SIZE size = MeasureText(GetBulletText(item), dc.get(), font.GetHandle(), false, rightToLeft);
            width = std::max<int32_t>(width, size.cx);
            height = std::max<int32_t>(height, size.cy);
        }
        width = std::max<int32_t>(width, imageSize.cx);
        height = std::max<int32_t>(height, imageSize.cy);
    }
    // The padding belongs to the column but not to the bullet: a 6 pixel bullet with 9 pixels of
    // padding gives a column of 15. Paint subtracts the padding again.
    bulletColumnWidth_ = SaturatingAdd(width, bulletTextPadding_.ToPixels());
    bulletHeight_ = height;
}

void BulletedList::Measure(Size available)
{
    // Comes before the collapsed test, so that collapsing also clears the old bullet values, and
    // before the children, whose width depends on the column.
    MeasureBullets();
    if (MeasureIfCollapsed())
        return;
    Size a = SubtractInnerPadding(AvailableToContentSize(available));
    a.width = std::max(SaturatingSubtract(a.width, bulletColumnWidth_), 0);
    a.height = std::max(a.height, 0);
    const int32_t gap = paddingBetweenChildren_.ToPixels();

    Size result {0, 0};
    int32_t visible = 0;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        if (!child)
            continue;
        // Collapsed children are measured too, but the test after this keeps them out of the sums.
        child->Measure(a);
        if (!IsShown(child))
            continue;
        ++visible;
        // A row is never lower than its bullet. Arrange uses the same rule, so both arrive at the
        // same total.
        const int32_t rowHeight = std::max(child->GetDesiredHeight(), bulletHeight_);
        result.height = SaturatingAdd(result.height, rowHeight);
        result.width = std::max(result.width, child->GetDesiredWidth());
        // The next child is offered only what is left: from 100, a row of 30 and a gap of 5 leave
        // 65. The gap is taken off after the last child as well, which matters to no one because
        // the result does not use this value.
        a.height = std::max(SaturatingSubtract(SaturatingSubtract(a.height, rowHeight), gap), 0);
    }
    if (visible > 1) {
        // Gaps lie only between visible rows, so three rows with a gap of 5 add 10. The product is
        // formed in 64 bits and capped before the cast, as it could overflow 32 bits.
        const int64_t gaps = static_cast<int64_t>(visible - 1) * gap;
        result.height = SaturatingAdd(result.height, static_cast<int32_t>(std::min<int64_t>(gaps, INT32_MAX)));
    }
    result.width = SaturatingAdd(result.width, bulletColumnWidth_);
    const Size desired = ContentToDesiredSize(AddInnerPadding(result));
    SetDesiredSize(desired.width, desired.height);
}

void BulletedList::Arrange(const Rect& rect)
{
    Element::Arrange(rect);
    const int32_t gap = paddingBetweenChildren_.ToPixels();

    // The first pass adds up the rows and counts the children that fill vertically; both must be
    // known before the first child can be placed.
    int32_t total = 0;
    int32_t visible = 0;
    int32_t fillers = 0;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        if (!IsShown(child))
            continue;
        ++visible;
        total = SaturatingAdd(total, std::max(child->GetDesiredHeight(), bulletHeight_));
        if (child->GetFillVertical())
            ++fillers;
    }
    if (visible > 1)
        total = SaturatingAdd(total, static_cast<int32_t>(std::min<int64_t>(int64_t {visible - 1} * gap, INT32_MAX)));

    Rect content;
    GetContentRect(content);
    Rect inner;
    GetInnerPaddingPixels(inner);
    int32_t availableWidth = std::max(
        SaturatingSubtract(
            SaturatingSubtract(SaturatingSubtract(content.Width(), bulletColumnWidth_), inner.left), inner.right),
        0);
    int32_t availableHeight =
        std::max(SaturatingSubtract(SaturatingSubtract(content.Height(), inner.top), inner.bottom), 0);
    // Space beyond the desired rows. It is zero when the rows do not fit, and then neither
    // alignment nor filling has an effect.
    int32_t extra = std::max(availableHeight - total, 0);

    int32_t y = SaturatingAdd(content.top, inner.top);
    // Filling children use up the extra space, so vertical alignment counts only without them.
    // With 100 available and rows of 60, centring moves the stack down by 20 and bottom alignment
    // by 40.
    if (fillers == 0) {
        if (GetVerticalAlignment() == kVerticalAlignmentCenter)
            y += extra / 2;
        else if (GetVerticalAlignment() == kVerticalAlignmentBottom)
            y += extra;
    }
    const bool rightToLeft = IsEffectivelyRightToLeft();
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        Element* child = GetChild(i);
        if (!child)
            continue;
        // Positions are worked out as for left-to-right layout, with the bullet column on the
        // left. MirrorRectForRtl below moves the finished rectangle to the other side when needed.
        int32_t x = SaturatingAdd(SaturatingAdd(content.left, inner.left), bulletColumnWidth_);
        int32_t width = 0;
        int32_t height = 0;
        const bool shown = IsShown(child);
        if (shown) {
            if (child->GetFillHorizontal()) {
                width = availableWidth;
            } else {
                const int32_t spare = std::max(availableWidth - child->GetDesiredWidth(), 0);
                if (GetHorizontalAlignment() == kHorizontalAlignmentCenter)
                    x += spare / 2;
                else if (GetHorizontalAlignment() == kHorizontalAlignmentRight)
                    x += spare;
                width = std::min(child->GetDesiredWidth(), availableWidth);
            }
            height = std::min(std::max(child->GetDesiredHeight(), bulletHeight_), availableHeight);
            // Dividing by the fillers still to come leaves no remainder: 10 extra pixels for three
            // children are shared as 3, 3 and 4.
            if (child->GetFillVertical() && fillers > 0) {
                const int32_t share = extra / fillers;
                height += share;
                extra -= share;
                --fillers;
            }
        }
        Rect childRect(x, y, SaturatingAdd(x, width), SaturatingAdd(y, height));
        MirrorRectForRtl(childRect, content.left, content.right, rightToLeft);
        // Children that are not shown are arranged as well, with an empty rectangle at the current
        // position, and do not move y.
        child->Arrange(childRect);
        availableHeight = std::max(availableHeight - height, 0);
        y = SaturatingAdd(y, height);
        if (shown) {
            // The gap is cut to the height that is left, so in a list that is too short it does
            // not push later rows further down.
            const int32_t g = std::min(gap, availableHeight);
            y = SaturatingAdd(y, g);
            availableHeight -= g;
        }
    }
}

void BulletedList::Paint(HDC dc, const Rect* clip, bool highlighted)
{
    if (!HasFlag(kFlagEffectivelyVisible) || HasFlag(kFlagEffectivelyCollapsed))
        return;
    // A false result ends the whole paint, children included.
    if (!PaintBackground(dc, clip))
        return;
    if (ShowsBullets()) {
        const BitmapRef image = bulletImage_.Resolve(this);
        FontRef font;
        GetBulletFontRef(font);
        const ColorValue disabledColor = GetDisabledBulletColor();
        // Highlighting wins over the list's own disabled state. A disabled child still gets
        // disabledColor below, even in a highlighted list.
        const ColorValue color = highlighted    ? GetHighlightedBulletColor()
            : HasFlag(kFlagEffectivelyDisabled) ? disabledColor
                                                : GetBulletColor();
        Rect content;
        GetContentRect(content);
        Rect inner;
        GetInnerPaddingPixels(inner);
        const int32_t innerRight = SaturatingSubtract(content.right, inner.right);
        const int32_t innerBottom = SaturatingSubtract(content.bottom, inner.bottom);
        Rect bullet;
        bullet.left = SaturatingAdd(content.left, inner.left);
        // The column without its padding, so a column of 15 with 9 of padding leaves 6 pixels for
        // the bullet. It also ends at the inner edge when the list is narrower than that.
        bullet.right =
            std::min(SaturatingSubtract(SaturatingAdd(bullet.left, bulletColumnWidth_), bulletTextPadding_.ToPixels()),
                innerRight);
        // Mirrored once for all rows, because the loop changes only top and bottom.
        MirrorRectForRtl(bullet, content.left, content.right, IsEffectivelyRightToLeft());

        int32_t item = 0;
        for (int32_t i = 0; i < GetChildCount(); ++i) {
            Element* child = GetChild(i);
            if (!IsShown(child))
                continue;
            // Counted before the clip test, so an item keeps its number when the rows above it are
            // outside the repainted area.
            const int32_t k = item++;
            // The bullet starts at the top of the child as Arrange placed it and is one bullet
            // high, so beside a tall child it stays at the top and is not centred on the row.
            bullet.top = child->GetBounds().top;
            bullet.bottom = std::min(SaturatingAdd(bullet.top, bulletHeight_), innerBottom);
            if (!bullet.Intersects(clip))
                continue;
            const bool childDisabled = child->GetDisabled();
            if (image.GetHandle()) {
                image.DrawWhole(dc, bullet.left, bullet.top, bullet.Width(), bullet.Height(), kStretchNineGrid,
                    kStretchNineGrid, childDisabled ? kDisabledImageAlpha : 255);
            }
            // Text is left out only when an image stands in for it and no format is set. If the
            // image cannot be resolved, the default dot appears instead. With both, the text is
            // drawn over the image.
            if (!image.GetHandle() || !bulletFormat_.IsEmpty()) {
                // A null text means the cache could not grow; that bullet is missing but painting
                // goes on.
                if (const wchar_t* text = GetBulletText(k)) {
                    DrawTextInRect(dc, text, font.GetHandle(), kMnemonicNone, childDisabled ? disabledColor : color,
                        bulletHorizontalAlignment_, kVerticalAlignmentCenter, 0, IsEffectivelyRightToLeft(), false,
                        bullet);
                }
            }
        }
    }
    // Runs whether or not bullets are shown, and after them, so a child that overlaps the column
    // covers the bullet.
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        if (Element* child = GetChild(i))
            child->Paint(dc, clip, highlighted);
    }
}

// Bullet font members that are not set follow the list's font, so a new font can change the
// bullet's size and with it the column.
void BulletedList::OnFontChanged()
{
    MultiChildPanel::OnFontChanged();
    InvalidateLayout();
}

// Unset bullet colours follow the list's, but a colour does not affect any size, so repainting is
// enough.
void BulletedList::OnTextColorChanged()
{
    MultiChildPanel::OnTextColorChanged();
    Invalidate(nullptr);
}

}  // namespace tesk
