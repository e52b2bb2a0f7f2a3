/*
 * Owns one use of the helper that hosts the text services and passes calls on to it while it
 * exists. References held by others may keep the helper alive longer than this holder, so it is
 * given up through ReleaseUse and not deleted here.
 */
#include "tesk/controls/text/RichTextFormatter.h"

#include "tesk/controls/text/RichTextFormatterHelper.h"

#include <new>

namespace tesk {

bool RichTextFormatter::Create(const wchar_t* face, float size, int32_t weight, bool italic, bool underline,
    ColorValue color, bool wordWrap, bool showAccelerator, bool rightToLeft, int32_t horizontalAlignment,
    int32_t verticalAlignment)
{
    Release();
    helper_ = new (std::nothrow) RichTextFormatterHelper(face, size, weight, italic, underline, color, wordWrap,
        showAccelerator, rightToLeft, horizontalAlignment, verticalAlignment);
    // True means that the helper exists; without usable text services it still measures and draws
    // as plain text.
    return helper_ != nullptr;
}

void RichTextFormatter::Release()
{
    if (RichTextFormatterHelper* helper = helper_) {
        // Cleared first, because ReleaseUse may delete the helper.
        helper_ = nullptr;
        helper->ReleaseUse();
    }
}

void RichTextFormatter::AppendRun(
    const wchar_t* text, const wchar_t* face, float size, int32_t weight, bool italic, bool underline, ColorValue color)
{
    if (helper_)
        helper_->AppendRun(text, face, size, weight, italic, underline, color);
}

void RichTextFormatter::Measure(int32_t widthLimit, SIZE* size)
{
    *size = SIZE {0, 0};
    if (helper_)
        helper_->Measure(widthLimit, size);
}

void RichTextFormatter::Draw(HDC dc, bool keyboardCuesShown, const RECT& rect)
{
    if (helper_)
        helper_->Draw(dc, keyboardCuesShown, rect);
}

}  // namespace tesk
