/*
 * Checks the check box through its properties, input, measured size and painted pixels. Tests that
 * depend on the look pin it with a ThemeScope, and painting tests draw the box into a memory
 * canvas as large as the window, so the box's bounds serve directly as canvas coordinates. A
 * second focusable element holds the focus while the box is painted, which keeps the focus
 * rectangle out of the picture. Expected positions are built from the 13 pixel glyph, the 6 pixel
 * padding and a 1 pixel focus margin on each side.
 */
#include "tesk/controls/buttons/CheckBox.h"
#include "tesk/controls/tests/ButtonTestSupport.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "tesk/core/graphics/TextStyle.h"
#include "tesk/core/graphics/ThemeHandle.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/DibCanvas.h"
#include "tesk/core/tests/TestImages.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

using tesk_test::DibCanvas;
using tesk_test::kControlWindowPlacement;

// Eight solid frames of 13 x 13: normal, normal checked, hot, hot checked,
// pushed, pushed checked, disabled, disabled checked.
const COLORREF kFrames[8] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(0, 30, 0), RGB(0, 40, 0), RGB(0, 0, 50), RGB(0, 0, 60),
    RGB(70, 70, 0), RGB(80, 80, 0)};

// Writes the eight colours side by side as an RGB image and returns its location for
// CheckMarkImageId. Column x belongs to frame x / frameWidth: with 13 pixel frames the strip is
// 104 wide and column 26 starts frame 2, normal hot. The file lives in the given folder, so the
// folder must outlast the loading of the image.
std::wstring WriteFrameStrip(const testsupport::TempFolder& folder, int frameWidth, int height)
{
    tesk_test::PngSpec strip;
    strip.width = frameWidth * 8;
    strip.height = height;
    strip.colorType = 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            const COLORREF color = kFrames[x / frameWidth];
            strip.samples.insert(strip.samples.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
        }
    }
    return L"file:" + folder.Write(L"marks.png", tesk_test::WritePng(strip));
}

class CheckBoxTest : public tesk_test::ControlsTest {
protected:
    CheckBox* AddCheckBox(const wchar_t* id, const wchar_t* text)
    {
        Element* element = Add(L"CheckBox", id);
        // The type query confirms that the registry really made a CheckBox before the cast; a
        // wrong type fails the test and yields null.
        auto* box = element ? static_cast<CheckBox*>(element->QueryType(CheckBox::GetClassTypeId())) : nullptr;
        EXPECT_NE(nullptr, box);
        if (box) {
            EXPECT_EQ(kErrorNone, box->SetProperty(L"Text", text));
        }
        return box;
    }
    // Makes a small panel that can take the focus, so a test can move the focus off the box. The
    // minimum height keeps the otherwise empty panel from having no area.
    Element* AddFocusHolder()
    {
        Element* holder = Add(L"VerticalPanel", L"holder");
        EXPECT_EQ(kErrorNone, holder->SetIsTabStop(true));
        EXPECT_EQ(kErrorNone, holder->SetProperty(L"MinHeight", L"4"));
        return holder;
    }
    // Gives the height of one text line in the font the element inherits. Expected heights are
    // computed from it because the font depends on the system.
    int32_t LineHeight(Element* element)
    {
        FontRef font;
        element->GetInheritedFontRef(font);
        return MeasureText(L"", nullptr, font.GetHandle(), false, false).cy;
    }
};

TEST_F(CheckBoxTest, PropertiesRoundTrip)
{
    CheckBox* box = AddCheckBox(L"box", L"Box");
    struct Case {
        const wchar_t* name;
        const wchar_t* defaultText;
        const wchar_t* value;
    };
    // The order matters: the first four names must match the first four that EnumPropertyNames
    // gives, with Text following. Text starts as "Box" rather than empty because AddCheckBox has
    // already set it.
    const Case cases[] = {
        {L"Checked", L"false", L"true"},
        {L"LooksLikeButton", L"false", L"true"},
        {L"CheckMarkImageId", L"", L"*Marks"},
        {L"CheckMarkTextPadding", L"6", L"10"},
        {L"Text", L"Box", L"&Agree"},
    };
    PointerArray names;
    box->EnumPropertyNames(names);
    ASSERT_GT(names.GetCount(), 5);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(cases[i].name, static_cast<const wchar_t*>(names.At(i)));
    EXPECT_STREQ(L"Text", static_cast<const wchar_t*>(names.At(4))) << "then ButtonBase's rows";
    for (const Case& c : cases) {
        SCOPED_TRACE(tesk_test::Narrow(c.name));
        WideString text;
        ASSERT_TRUE(box->GetProperty(c.name, text));
        EXPECT_STREQ(c.defaultText, text.CStr());
        ASSERT_EQ(kErrorNone, box->SetProperty(c.name, c.value));
        ASSERT_TRUE(box->GetProperty(c.name, text));
        EXPECT_STREQ(c.value, text.CStr());
    }
    // A boolean has to be spelled as a word; "1" is refused and the earlier "true" stays, which
    // the checked accessible state below relies on.
    EXPECT_EQ(kErrorInvalidValue, box->SetProperty(L"Checked", L"1"));
    EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, box->GetAccessibleRole());
    EXPECT_TRUE(box->GetIsTabStop());
    EXPECT_TRUE(box->GetAccessibleState() & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(nullptr, box->AsButton()) << "a check box is no push button";
    EXPECT_EQ(box, box->AsButtonBase());
}

TEST_F(CheckBoxTest, ClicksToggleAndNotifySettingDoesNot)
{
    CheckBox* box = AddCheckBox(L"box", L"&Box");
    CheckBox* off = AddCheckBox(L"off", L"O&ff");
    Element* holder = AddFocusHolder();
    ASSERT_EQ(kErrorNone, off->SetDisabled(true));
    ShowWindow();

    ASSERT_EQ(kErrorNone, box->SetProperty(L"Checked", L"true"));
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(root_->journal.empty()) << "setting the property raises nothing";
    // Leaves the box clear again, the state the first case below starts from.
    ASSERT_EQ(kErrorNone, box->SetChecked(false));

    struct Case {
        const char* what;
        CheckBox* target;
        UINT input;  // a mouse click, Space or the access key
        bool checkedAfter;
        std::vector<std::string> journal;
    };
    // The rows for box form one sequence, each toggling what the row before left: checked, clear,
    // checked, clear. Reordering or removing one changes the expected value of those after it.
    const Case cases[] = {
        {"a click checks", box, WM_LBUTTONDOWN, true, {"CheckedChanged box"}},
        {"a second click clears", box, WM_LBUTTONDOWN, false, {"CheckedChanged box"}},
        {"Space checks", box, VK_SPACE, true, {"CheckedChanged box"}},
        {"the access key clears", box, WM_CHAR, false, {"CheckedChanged box"}},
        {"disabled: a click bubbles only", off, WM_LBUTTONDOWN, false, {"ButtonDown 1"}},
        {"disabled: no access key", off, WM_CHAR, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the focus off the box left focused by an earlier row, so the access key has to
        // work without it. The journal is emptied afterwards, so it holds just this row's entries.
        holder->SetFocus();
        root_->journal.clear();
        if (c.input == WM_LBUTTONDOWN) {
            Mouse(WM_LBUTTONDOWN, ScreenPoint(c.target));
            Mouse(WM_LBUTTONUP, ScreenPoint(c.target));
        } else if (c.input == VK_SPACE) {
            c.target->SetFocus();
            Key(WM_KEYDOWN, VK_SPACE);
            // Between key down and key up the box reports itself pressed; the check state is
            // compared after the release.
            EXPECT_TRUE(c.target->GetAccessibleState() & STATE_SYSTEM_PRESSED);
            Key(WM_KEYUP, VK_SPACE);
        } else {
            // Access keys are handled in pre-translation, so the character goes there and not to
            // the window procedure. The letters come from the captions "&Box" and "O&ff".
            PreTranslate(WM_CHAR, c.target == box ? 'b' : 'f');
        }
        EXPECT_EQ(c.checkedAfter, c.target->GetChecked());
        EXPECT_EQ(c.journal, root_->journal);
    }
    // Space on a disabled box: it cannot even take the focus.
    off->SetFocus();
    EXPECT_NE(off, GetFocusElement());
    // Calling the click handler directly bypasses the input checks, and a disabled box still must
    // not toggle.
    off->OnClick();
    EXPECT_FALSE(off->GetChecked());
}

TEST_F(CheckBoxTest, MeasuresGlyphPaddingAndCaption)
{
    tesk_test::ThemeScope classic(false);
    CheckBox* box = AddCheckBox(L"box", L"");
    // The caption is empty, so the width is made of fixed parts alone: 6 + 2 + 13 = 21. No window
    // is needed to measure.
    box->Measure(Size {300, 300});
    const int32_t line = LineHeight(box);
    EXPECT_EQ(6 + 2 + 13, box->GetDesiredWidth()) << "padding, the focus margins and the glyph";
    // The taller of glyph and text line wins; the line counts even without a caption and has one
    // pixel of focus margin above and below.
    EXPECT_EQ(std::max(13, line + 2), box->GetDesiredHeight());
    ASSERT_EQ(kErrorNone, box->SetProperty(L"CheckMarkTextPadding", L"20"));
    ASSERT_EQ(kErrorNone, box->SetProperty(L"HideText", L"true"));
    box->Measure(Size {300, 300});
    EXPECT_EQ(20 + 2 + 13, box->GetDesiredWidth()) << "HideText has no effect in this look";

    testsupport::TempFolder folder(L"checkbox");
    ASSERT_TRUE(folder.Created());
    // The strip replaces the system glyph, and its frame width is the image width over eight: 104
    // / 8 = 13.
    ASSERT_EQ(kErrorNone, box->SetProperty(L"CheckMarkImageId", WriteFrameStrip(folder, 13, 13).c_str()));
    SIZE glyph = box->GetGlyphSize();
    EXPECT_EQ(13, glyph.cx) << "a 104 x 13 strip";
    EXPECT_EQ(13, glyph.cy);

    ASSERT_EQ(kErrorNone, box->SetProperty(L"LooksLikeButton", L"true"));
    box->Measure(Size {300, 300});
    // The glyph and its padding no longer count in the button look; with them the width would
    // still be 20 + 2 + 13 = 35.
    EXPECT_EQ(18, box->GetDesiredWidth()) << "the button look: inner padding, raised to a frame";
    EXPECT_EQ(13, box->GetDesiredHeight());
}

TEST_F(CheckBoxTest, AStripTooNarrowForEightFramesGivesTheSystemGlyph)
{
    tesk_test::ThemeScope classic(false);
    testsupport::TempFolder folder(L"checkbox");
    ASSERT_TRUE(folder.Created());
    tesk_test::PngSpec strip;
    // Seven pixels over eight frames is 0 in whole numbers, which would leave a glyph without
    // width. The samples are all black so that a strip drawn by mistake shows up against the white
    // system box.
    strip.width = 7;
    strip.height = 20;
    strip.colorType = 2;
    strip.samples.assign(7 * 20 * 3, 0);
    const std::wstring narrow = L"file:" + folder.Write(L"narrow.png", tesk_test::WritePng(strip));
    CheckBox* box = AddCheckBox(L"box", L"");
    ASSERT_EQ(kErrorNone, box->SetProperty(L"CheckMarkImageId", narrow.c_str()));
    ShowWindow();
    const SIZE glyph = box->GetGlyphSize();
    EXPECT_EQ(13, glyph.cx) << "not a frame of no width";
    EXPECT_EQ(13, glyph.cy);
    box->Measure(Size {300, 300});
    EXPECT_EQ(6 + 2 + 13, box->GetDesiredWidth());

    // The classic frame control: a white box with a dark edge where a black
    // frame of the strip would be.
    const Rect r = box->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    // Magenta marks what the box leaves unpainted, so the last check can tell that the glyph's
    // left edge was drawn.
    canvas.Clear(RGB(255, 0, 255));
    box->Paint(canvas.Dc(), nullptr, false);
    // The glyph is centred in the text line with its margins: a line of 16 gives (18 - 13) / 2 = 2
    // pixels of offset. Adding 6 in both directions reaches the middle of the 13 pixel glyph.
    const int32_t top = r.top + std::max(0, (LineHeight(box) + 2 - 13) / 2);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), canvas.Pixel(r.left + 6, top + 6));
    EXPECT_NE(RGB(255, 0, 255), canvas.Pixel(r.left, top + 6));
}

TEST_F(CheckBoxTest, ContentChildBesideTheGlyphMirroredForRightToLeft)
{
    tesk_test::ThemeScope classic(false);
    CheckBox* box = AddCheckBox(L"box", L"");
    Element* child = Add(L"VerticalPanel", L"child", box);
    ASSERT_NE(nullptr, child);
    ASSERT_EQ(kErrorNone, child->SetProperty(L"MinWidth", L"30"));
    ASSERT_EQ(kErrorNone, child->SetProperty(L"MinHeight", L"20"));
    box->Measure(Size {300, 300});
    // The child takes the caption's place: 6 + 30 + 2 + 13 = 51 wide. Its height of 20 plus the
    // margins makes 22, more than the glyph's 13.
    EXPECT_EQ(6 + 30 + 2 + 13, box->GetDesiredWidth());
    EXPECT_EQ(20 + 2, box->GetDesiredHeight());
    box->Arrange(Rect(100, 50, 200, 80));
    // The child fills the content area, not just its minimum width: it runs from 100 + 13 + 6 + 1
    // = 120 to 199, one pixel inside the box's edges.
    EXPECT_EQ(Rect(100 + 6 + 13 + 1, 51, 199, 79).left, child->GetBounds().left);
    EXPECT_EQ(51, child->GetBounds().top);
    EXPECT_EQ(199, child->GetBounds().right);
    EXPECT_EQ(79, child->GetBounds().bottom);
    ASSERT_EQ(kErrorNone, box->SetProperty(L"LayoutDirection", L"RightToLeft"));
    box->Arrange(Rect(100, 50, 200, 80));
    // The glyph moves to the right side, so the child now spans 101 to 180, still 79 pixels wide.
    EXPECT_EQ(101, child->GetBounds().left) << "mirrored within the content rectangle";
    EXPECT_EQ(200 - 6 - 13 - 1, child->GetBounds().right);
}

TEST_F(CheckBoxTest, ClassicGlyphAndCaptionPlacement)
{
    tesk_test::ThemeScope classic(false);
    CheckBox* box = AddCheckBox(L"box", L"WWW");
    Element* holder = AddFocusHolder();
    // Pure red occurs in the caption alone, so the first red column found below marks where the
    // text begins.
    ASSERT_EQ(kErrorNone, box->SetProperty(L"TextColor", L"#FF0000"));
    ASSERT_EQ(kErrorNone, box->SetProperty(L"FontSize", L"16"));
    ShowWindow();
    holder->SetFocus();
    const Rect r = box->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    const int32_t line = LineHeight(box) + 2;
    const int32_t glyphTop = r.top + std::max(0, (line - 13) / 2);
    auto paint = [&] {
        canvas.Clear(RGB(255, 255, 255));
        box->Paint(canvas.Dc(), nullptr, false);
    };
    // Counts pixels of one colour in the 9 x 9 interior of the glyph, leaving out a 2 pixel frame
    // on each side. A completely filled interior gives 81.
    auto glyphPixels = [&](COLORREF color) {
        int count = 0;
        for (int y = glyphTop + 2; y < glyphTop + 11; ++y)
            for (int x = r.left + 2; x < r.left + 11; ++x)
                count += canvas.Pixel(x, y) == color ? 1 : 0;
        return count;
    };
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);

    paint();
    EXPECT_EQ(81, glyphPixels(window)) << "an empty white box";
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas.Pixel(r.left, glyphTop)) << "a sunken frame";
    // Scans column by column from the left and stops at the first red pixel. The upper bound
    // allows three further pixels for the blank space a font may put before the letter.
    int captionLeft = -1;
    for (int x = r.left; x < r.right && captionLeft < 0; ++x)
        for (int y = r.top; y < r.bottom && captionLeft < 0; ++y)
            if (canvas.Pixel(x, y) == RGB(255, 0, 0))
                captionLeft = x;
    EXPECT_GE(captionLeft, r.left + 13 + 6 + 1) << "the caption begins after glyph, padding and focus margin";
    EXPECT_LE(captionLeft, r.left + 13 + 6 + 4);

    ASSERT_EQ(kErrorNone, box->SetChecked(true));
    paint();
    EXPECT_GT(glyphPixels(mark), 5) << "a check mark";

    ASSERT_EQ(kErrorNone, box->SetDisabled(true));
    paint();
    // Not one pixel of the normal background may remain. The grey count asks for about half of the
    // 81, since the box is still checked and the mark covers some of them.
    EXPECT_EQ(0, glyphPixels(window)) << "disabled: a grey box";
    EXPECT_GT(glyphPixels(face), 40);
    ASSERT_EQ(kErrorNone, box->SetDisabled(false));

    // Focused: a focus rectangle around the caption only.
    box->SetFocus();
    paint();
    std::vector<COLORREF> focused;
    // The focus rectangle starts after glyph and padding, 19 pixels from the left edge, and
    // reaches the box's other edges.
    const Rect caption(r.left + 13 + 6, r.top, r.right, r.bottom);
    int ringChanges = 0;
    DibCanvas unfocused(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    // Paints the same box again with the focus elsewhere. Whatever differs between the two
    // canvases is due to the focus, so a difference off the ring, over the glyph for instance,
    // fails.
    holder->SetFocus();
    box->Paint(unfocused.Dc(), nullptr, false);
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
            const bool changed = canvas.Pixel(x, y) != unfocused.Pixel(x, y);
            const bool onRing =
                x == caption.left || x == caption.right - 1 || y == caption.top || y == caption.bottom - 1;
            if (onRing)
                ringChanges += changed ? 1 : 0;
            else
                EXPECT_FALSE(changed) << x - r.left << "," << y - r.top;
        }
    }
    // A focus rectangle is dotted and changes only some of the pixels on its path, so the
    // threshold is half the caption's width rather than the full outline.
    EXPECT_GT(ringChanges, caption.Width() / 2);
}

TEST_F(CheckBoxTest, StripFrameFollowsStateAndCheck)
{
    testsupport::TempFolder folder(L"checkbox");
    ASSERT_TRUE(folder.Created());
    CheckBox* box = AddCheckBox(L"box", L"Box");
    Element* holder = AddFocusHolder();
    ASSERT_EQ(kErrorNone, box->SetProperty(L"CheckMarkImageId", WriteFrameStrip(folder, 13, 13).c_str()));
    ShowWindow();
    holder->SetFocus();
    const Rect r = box->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    const int32_t line = LineHeight(box) + 2;
    // The centre of the glyph, away from its edges; the frames are solid, so one pixel there
    // identifies the frame.
    const POINT glyphCentre = {r.left + 6, r.top + std::max(0, (line - 13) / 2) + 6};
    // Paints the box and returns the index of the frame drawn, or -1 when the pixel has none of
    // the eight colours. The index is twice the state plus one if checked: pushed and checked is 2
    // * 2 + 1 = 5.
    auto frame = [&] {
        canvas.Clear(RGB(255, 255, 255));
        box->Paint(canvas.Dc(), nullptr, false);
        const COLORREF pixel = canvas.Pixel(glyphCentre.x, glyphCentre.y);
        for (int i = 0; i < 8; ++i)
            if (kFrames[i] == pixel)
                return i;
        return -1;
    };
    EXPECT_EQ(0, frame());
    ASSERT_EQ(kErrorNone, box->SetChecked(true));
    EXPECT_EQ(1, frame());
    Mouse(WM_MOUSEMOVE, ScreenPoint(box));
    EXPECT_EQ(3, frame()) << "checked and hot";
    Mouse(WM_LBUTTONDOWN, ScreenPoint(box));
    EXPECT_EQ(5, frame()) << "checked and pushed";
    Mouse(WM_LBUTTONUP, ScreenPoint(box));
    EXPECT_FALSE(box->GetChecked());
    // The release completes the click and clears the check, while the cursor is still over the
    // box: frame 3 becomes frame 2.
    EXPECT_EQ(2, frame()) << "cleared by the click, still hot";
    Mouse(WM_MOUSEMOVE, OutsidePoint());
    ASSERT_EQ(kErrorNone, box->SetDisabled(true));
    EXPECT_EQ(6, frame());
    // Disabling blocks the user's input, not the program: SetChecked still works and moves the
    // frame from 6 to 7.
    ASSERT_EQ(kErrorNone, box->SetChecked(true));
    EXPECT_EQ(7, frame());
}

TEST_F(CheckBoxTest, ThemedGlyphUsesTheCheckBoxPart)
{
    tesk_test::ThemeScope themed(true);
    // Without active visual styles the box would draw the classic glyph, and there would be no
    // theme part to compare it with.
    if (!IsThemingActive())
        GTEST_SKIP() << "no visual styles in this prefix";
    CheckBox* box = AddCheckBox(L"box", L"");
    Element* holder = AddFocusHolder();
    ShowWindow();
    holder->SetFocus();
    const Rect r = box->GetBounds();
    // The theme decides the glyph's size, so it is asked for here instead of assuming 13.
    const SIZE glyph = box->GetGlyphSize();
    ASSERT_GT(glyph.cx, 0);
    const int32_t line = LineHeight(box) + 2;
    const int32_t top = r.top + std::max<int32_t>(0, (line - glyph.cy) / 2);
    const Rect glyphRect(r.left, top, r.left + glyph.cx, top + glyph.cy);
    ThemeHandle theme;
    ASSERT_TRUE(theme.Open(Hwnd(), L"Button"));
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 32);
    DibCanvas reference(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 32);
    // Draws the expected theme state at the computed place on a second canvas and requires every
    // pixel of the glyph to match. Both canvases start white so that translucent edges blend to
    // the same colours. The empty caption and the focus on the holder keep other drawing out of
    // the way.
    auto expectState = [&](int state, const char* what) {
        SCOPED_TRACE(what);
        canvas.Clear(RGB(255, 255, 255));
        box->Paint(canvas.Dc(), nullptr, false);
        reference.Clear(RGB(255, 255, 255));
        ASSERT_TRUE(SUCCEEDED(theme.DrawBackground(reference.Dc(), BP_CHECKBOX, state, glyphRect, nullptr)));
        int differences = 0;
        for (LONG y = glyphRect.top; y < glyphRect.bottom; ++y)
            for (LONG x = glyphRect.left; x < glyphRect.right; ++x)
                differences += canvas.Pixel(x, y) != reference.Pixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, differences);
    };
    expectState(CBS_UNCHECKEDNORMAL, "normal");
    ASSERT_EQ(kErrorNone, box->SetChecked(true));
    expectState(CBS_CHECKEDNORMAL, "checked");
    Mouse(WM_MOUSEMOVE, ScreenPoint(box));
    expectState(CBS_CHECKEDHOT, "checked, hot");
    // The cursor leaves before the box is disabled, so the last two states are compared without
    // the mouse over it.
    Mouse(WM_MOUSEMOVE, OutsidePoint());
    ASSERT_EQ(kErrorNone, box->SetDisabled(true));
    expectState(CBS_CHECKEDDISABLED, "checked, disabled");
    ASSERT_EQ(kErrorNone, box->SetChecked(false));
    expectState(CBS_UNCHECKEDDISABLED, "disabled");
}

TEST_F(CheckBoxTest, ButtonLookStaysPushedWhileChecked)
{
    tesk_test::ThemeScope classic(false);
    CheckBox* box = AddCheckBox(L"box", L"Toggle");
    Element* holder = AddFocusHolder();
    ASSERT_EQ(kErrorNone, box->SetProperty(L"LooksLikeButton", L"true"));
    ShowWindow();
    holder->SetFocus();
    const Rect r = box->GetBounds();
    DibCanvas canvas(kControlWindowPlacement.Width(), kControlWindowPlacement.Height(), 24);
    box->Paint(canvas.Dc(), nullptr, false);
    // The top left corner tells the two looks apart: light on a raised frame, dark on a pushed
    // one.
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), canvas.Pixel(r.left, r.top)) << "raised while clear";
    // Set from code and without a mouse press, so the pushed look can come from the check state
    // alone.
    ASSERT_EQ(kErrorNone, box->SetChecked(true));
    canvas.Clear(RGB(255, 255, 255));
    box->Paint(canvas.Dc(), nullptr, false);
    const COLORREF corner = canvas.Pixel(r.left, r.top);
    EXPECT_TRUE(corner == GetSysColor(COLOR_3DDKSHADOW) || corner == GetSysColor(COLOR_BTNSHADOW))
        << "pushed in while checked, with the mouse elsewhere";
}

}  // namespace
}  // namespace tesk
