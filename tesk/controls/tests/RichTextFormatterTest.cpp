/*
 * Checks the formatter that lays out and draws text made of runs in different formats, using the
 * rich edit library's windowless text services. The reference is plain GDI drawing of the same
 * text, compared by measured size, ink bounds, ink count or single pixels. The formatter's helper
 * plays the host that the text services question, and some tests put those questions to it
 * directly. When no text services can be had, the formatter must fall back to one plain text,
 * which the last test forces through replaceable hooks. The fixture saves those hooks before each
 * test and restores them after it.
 */
#include "tesk/controls/text/RichTextFormatter.h"
#include "tesk/controls/tests/InkBounds.h"
#include "tesk/controls/text/RichEditFormats.h"
#include "tesk/controls/text/RichEditLibrary.h"
#include "tesk/controls/text/RichTextFormatterHelper.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"

#include <gtest/gtest.h>

#include <string>

namespace tesk {
namespace {

using tesk_test::CountInk;
using tesk_test::DibCanvas;
using tesk_test::HasInk;
using tesk_test::InkBounds;

// Formatter, runs and GDI reference share this face and size, so differences in a comparison come
// from the run's format or the drawing path.
constexpr const wchar_t* kFace = L"MS Shell Dlg";
constexpr float kSize = 9.0f;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr int32_t kWidth = 260;
constexpr int32_t kHeight = 60;
// Lies inside the canvas with a margin of 10 at the sides and 5 above and below, so ink that
// leaves the area is still caught by the bounds.
const RECT kArea = {10, 5, 250, 55};

// The defaults match the base format in CreateFormatter, so an empty pair of braces means a run in
// the default format and {700} a bold one.
struct RunFormat {
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    COLORREF color = RGB(0, 0, 0);
};

// The colour's bits are taken over unchanged.
ColorValue ToColorValue(COLORREF color)
{
    return ColorValue(static_cast<int32_t>(color));
}

// Alignments are 0, 1 and 2: left, centre and right across, and top, middle and bottom down.
bool CreateFormatter(RichTextFormatter& formatter, bool wordWrap = true, bool showAccelerator = false,
    int32_t horizontal = 0, int32_t vertical = 0)
{
    return formatter.Create(
        kFace, kSize, 400, false, false, ColorValue(0), wordWrap, showAccelerator, false, horizontal, vertical);
}

void AppendRun(RichTextFormatter& formatter, const wchar_t* text, const RunFormat& run)
{
    formatter.AppendRun(text, kFace, kSize, run.weight, run.italic, run.underline, ToColorValue(run.color));
}

// The plain GDI drawing of a text in one format, the reference for the runs.
void DrawWithGdi(DibCanvas& canvas, const wchar_t* text, const RunFormat& run, int32_t mnemonicMode = 0)
{
    FontRef font;
    // A fatal failure leaves only this helper. The calling test goes on and then finds no
    // reference ink.
    ASSERT_TRUE(font.Assign(kFace, kSize, run.italic, run.weight, run.underline));
    DrawTextInRect(
        canvas.Dc(), text, font.GetHandle(), mnemonicMode, ToColorValue(run.color), 0, 0, 0, false, true, kArea);
}

// With an empty text the height is still that of one line, and the tests below use it as their
// line height.
SIZE MeasureWithGdi(const wchar_t* text, const RunFormat& run)
{
    FontRef font;
    font.Assign(kFace, kSize, run.italic, run.weight, run.underline);
    return MeasureText(text, nullptr, font.GetHandle(), false, false);
}

// Asks the text services for what they hold, which differs from GetPlainText: there the ampersands
// stay as they were given. The formatter must have text services, since the pointer is used
// directly.
std::wstring TextServicesText(const RichTextFormatter& formatter)
{
    wchar_t buffer[256] = {};
    LRESULT length = 0;
    formatter.GetHelper()->GetTextServices()->TxSendMessage(WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), &length);
    return buffer;
}

// Each test starts from the real rich edit library and the real version test.
class RichTextFormatterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, LoadLibraryW(L"riched20.dll"));
        // Null selects the real creation function, and -1 below lets the real version test run.
        // Both calls return the setting they replace.
        savedCreate_ = SetCreateTextServicesForTesting(nullptr);
        savedVersion_ = SetRichEditVersionUsableForTesting(-1);
    }
    // Tests may change the hooks as often as they like, because the state from before SetUp is put
    // back here.
    void TearDown() override
    {
        SetCreateTextServicesForTesting(savedCreate_);
        SetRichEditVersionUsableForTesting(savedVersion_);
    }

private:
    CreateTextServicesFunction savedCreate_ = nullptr;
    int32_t savedVersion_ = -1;
};

TEST_F(RichTextFormatterTest, EachRunIsMeasuredAndDrawnAsPlainTextInItsFormat)
{
    struct Case {
        const char* name;
        RunFormat run;
    };
    const Case cases[] = {
        {"regular", {}},
        {"bold", {700, false, false, RGB(0, 0, 0)}},
        {"italic", {400, true, false, RGB(0, 0, 0)}},
        {"underlined", {400, false, true, RGB(0, 0, 0)}},
        {"coloured", {400, false, false, kRed}},
        {"bold italic underlined blue", {700, true, true, kBlue}},
    };
    const wchar_t* text = L"Printer router";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextFormatter formatter;
        ASSERT_TRUE(CreateFormatter(formatter));
        ASSERT_TRUE(formatter.GetHelper()->HasTextServices());
        AppendRun(formatter, text, c.run);

        SIZE size = {};
        // The limit is far wider than the text, so nothing wraps and the result is the text's
        // natural size.
        formatter.Measure(10000, &size);
        const SIZE gdi = MeasureWithGdi(text, c.run);
        // GDI's measure adds the overhang of italic glyphs; the text services do not.
        EXPECT_NEAR(gdi.cx, size.cx, c.run.italic ? 3 : 1) << "the width of the text in its font";
        EXPECT_EQ(gdi.cy, size.cy) << "one line of the font";

        DibCanvas canvas(kWidth, kHeight, 32);
        formatter.Draw(canvas.Dc(), false, kArea);
        const Rect ink = InkBounds(canvas, kWidth, kHeight);
        const int32_t inkCount = CountInk(canvas, kWidth, kHeight);
        // One canvas serves both drawings in turn, so the results of the first are read before it
        // is cleared.
        canvas.Clear(kWhite);
        DrawWithGdi(canvas, text, c.run);
        const Rect reference = InkBounds(canvas, kWidth, kHeight);
        const int32_t referenceCount = CountInk(canvas, kWidth, kHeight);
        // About as much ink: weight and underline show in the count, which the
        // anti-aliasing of a different drawing path changes only a little.
        EXPECT_NEAR(referenceCount, inkCount, referenceCount / 12);
        // Bounds without ink could agree by accident, so both drawings must have left some before
        // their edges are compared.
        ASSERT_TRUE(HasInk(reference));
        ASSERT_TRUE(HasInk(ink));
        EXPECT_NEAR(reference.left, ink.left, 1);
        EXPECT_NEAR(reference.top, ink.top, 1);
        EXPECT_NEAR(reference.right, ink.right, 2);
        EXPECT_NEAR(reference.bottom, ink.bottom, 1);

        // The canvas holds the GDI drawing by now, so the formatter draws again before its colour
        // is looked for.
        canvas.Clear(kWhite);
        formatter.Draw(canvas.Dc(), false, kArea);
        EXPECT_TRUE(HasInk(InkBounds(canvas, kWidth, kHeight, true, c.run.color))) << "in the run's colour";
    }
}

TEST_F(RichTextFormatterTest, RunsFollowEachOtherInTheirOwnFormats)
{
    RichTextFormatter formatter;
    ASSERT_TRUE(CreateFormatter(formatter));
    // The space at the end belongs to the first run and takes its width, which the expected sum
    // and the start of the second run both include.
    AppendRun(formatter, L"Printer ", {400, false, false, kRed});
    AppendRun(formatter, L"router", {700, false, false, kBlue});
    EXPECT_EQ(L"Printer router", TextServicesText(formatter));
    EXPECT_STREQ(L"Printer router", formatter.GetHelper()->GetPlainText());

    SIZE size = {};
    formatter.Measure(10000, &size);
    const int32_t expectedWidth = MeasureWithGdi(L"Printer ", {}).cx + MeasureWithGdi(L"router", {700}).cx;
    EXPECT_NEAR(expectedWidth, size.cx, 2) << "a regular run and a bold run side by side";

    DibCanvas canvas(kWidth, kHeight, 32);
    formatter.Draw(canvas.Dc(), false, kArea);
    // The two colours separate the runs on one canvas, since the bounds can be limited to pixels
    // of a given colour.
    const Rect red = InkBounds(canvas, kWidth, kHeight, true, kRed);
    const Rect blue = InkBounds(canvas, kWidth, kHeight, true, kBlue);
    ASSERT_TRUE(HasInk(red));
    ASSERT_TRUE(HasInk(blue));
    EXPECT_LT(red.right, blue.left) << "the red run before the blue one";
    EXPECT_NEAR(kArea.left + MeasureWithGdi(L"Printer ", {}).cx, blue.left, 3)
        << "the second run starts after the first";

    // The blue run is bold: it matches the bold GDI drawing of that word where it starts.
    canvas.Clear(kWhite);
    DibCanvas word(kWidth, kHeight, 32);
    DrawWithGdi(word, L"router", {700, false, false, kBlue});
    const Rect reference = InkBounds(word, kWidth, kHeight, true, kBlue);
    // Only the widths are compared, because the reference word starts at the left edge of the area
    // and not behind another run.
    EXPECT_NEAR(reference.right - reference.left, blue.right - blue.left, 2);
}

TEST_F(RichTextFormatterTest, WrapsAtTheWidthLimitAndNeverBeyond32767)
{
    const wchar_t* text = L"A printer that sits behind the router is shared with every computer of the house";
    RichTextFormatter formatter;
    ASSERT_TRUE(CreateFormatter(formatter));
    AppendRun(formatter, text, {});
    const int32_t line = MeasureWithGdi(L"", {}).cy;

    SIZE wrapped = {};
    formatter.Measure(120, &wrapped);
    EXPECT_LE(wrapped.cx, 120);
    // More than two line heights means at least three lines, so the text really was broken.
    EXPECT_GT(wrapped.cy, 2 * line) << "several lines";

    SIZE wide = {};
    formatter.Measure(32767, &wide);
    EXPECT_EQ(line, wide.cy);
    SIZE wider = {};
    // Limits above 32767, the largest signed 16-bit value, must act like 32767 and not wrap the
    // text or change its size.
    formatter.Measure(100000, &wider);
    EXPECT_EQ(wide.cx, wider.cx);
    EXPECT_EQ(wide.cy, wider.cy);

    RichTextFormatter single;
    ASSERT_TRUE(CreateFormatter(single, false));
    AppendRun(single, text, {});
    SIZE unwrapped = {};
    // The same limit of 120 that gave several lines above has no effect on the line count here.
    single.Measure(120, &unwrapped);
    EXPECT_EQ(line, unwrapped.cy) << "without word wrap the text stays on one line";
}

TEST_F(RichTextFormatterTest, VerticalAlignmentMovesTheTextDownButNeverAboveTheTop)
{
    struct Case {
        int32_t vertical;
        RECT rect;
        int32_t expectedTopFromRectTop;  // -1: near the bottom instead
    };
    const int32_t line = MeasureWithGdi(L"", {}).cy;
    RichTextFormatter top;
    ASSERT_TRUE(CreateFormatter(top));
    AppendRun(top, L"Ready", {});
    DibCanvas canvas(kWidth, kHeight, 32);
    top.Draw(canvas.Dc(), false, RECT {10, 5, 200, 55});
    const Rect topInk = InkBounds(canvas, kWidth, kHeight);
    ASSERT_TRUE(HasInk(topInk));
    // The distance from the top of the rectangle to the first inked row. The font leaves this gap
    // above the letters, so it is added to each expected position below.
    const int32_t inkOffset = topInk.top - 5;

    for (int32_t vertical = 1; vertical <= 2; ++vertical) {
        SCOPED_TRACE(vertical);
        RichTextFormatter formatter;
        ASSERT_TRUE(CreateFormatter(formatter, true, false, 0, vertical));
        AppendRun(formatter, L"Ready", {});
        canvas.Clear(kWhite);
        formatter.Draw(canvas.Dc(), false, RECT {10, 5, 200, 55});
        const Rect ink = InkBounds(canvas, kWidth, kHeight);
        // The rectangle is 50 high. With a line of 14 the spare height is 36, so middle moves the
        // text down by 18 and bottom by 36.
        const int32_t spare = 50 - line;
        EXPECT_EQ(5 + (vertical == 1 ? spare / 2 : spare) + inkOffset, ink.top);

        // Content taller than the rectangle: the top stays where it was.
        canvas.Clear(kWhite);
        formatter.Draw(canvas.Dc(), false, RECT {10, 5, 200, 5 + line / 2});
        canvas.Clear(kWhite);
        RichTextFormatter tall;
        ASSERT_TRUE(CreateFormatter(tall, true, false, 0, vertical));
        AppendRun(tall, L"Ready", {});
        DibCanvas small(kWidth, kHeight, 32);
        // Half a line is too little room and the spare height becomes negative: a line of 14 in 7
        // pixels gives -7. Used as it is, that would lift the text above the rectangle, so the
        // result must equal the top-aligned drawing.
        tall.Draw(small.Dc(), false, RECT {10, 5, 200, 5 + line / 2});
        DibCanvas smallTop(kWidth, kHeight, 32);
        top.Draw(smallTop.Dc(), false, RECT {10, 5, 200, 5 + line / 2});
        const Rect clipped = InkBounds(small, kWidth, kHeight);
        const Rect clippedTop = InkBounds(smallTop, kWidth, kHeight);
        EXPECT_EQ(clippedTop.top, clipped.top);
        // Equal ink along with an equal top row shows that the same part of the text was clipped
        // away.
        EXPECT_EQ(CountInk(smallTop, kWidth, kHeight), CountInk(small, kWidth, kHeight));
    }
}

TEST_F(RichTextFormatterTest, AmpersandsMarkTheAccessKeyOnlyWithShowAccelerator)
{
    RichTextFormatter plain;
    ASSERT_TRUE(CreateFormatter(plain));
    AppendRun(plain, L"Tom && &Jerry", {});
    EXPECT_EQ(L"Tom && &Jerry", TextServicesText(plain)) << "ampersands are text without ShowAccelerator";
    // The mode is 0 when ampersands are plain text, 2 when the access key is recognised but hidden
    // and 1 when it is shown.
    EXPECT_EQ(0, plain.GetHelper()->GetMnemonicMode());

    RichTextFormatter marked;
    ASSERT_TRUE(CreateFormatter(marked, true, true));
    EXPECT_EQ(2, marked.GetHelper()->GetMnemonicMode()) << "hidden until a draw says otherwise";
    // The access key is in the second run, so its position has to count the stripped first run:
    // "Tom & " has six characters, which puts J at 6. The later ampersand before Spike is removed
    // too but marks nothing.
    AppendRun(marked, L"Tom && ", {});
    AppendRun(marked, L"&Jerry and &Spike", {700});
    EXPECT_EQ(L"Tom & Jerry and Spike", TextServicesText(marked));
    EXPECT_STREQ(L"Tom && &Jerry and &Spike", marked.GetHelper()->GetPlainText()) << "kept as given";
    EXPECT_EQ(6, marked.GetHelper()->GetAcceleratorPosition()) << "the first single ampersand of all runs";

    RichTextFormatterHelper* helper = marked.GetHelper();
    LONG position = 0;
    DibCanvas hidden(kWidth, kHeight, 32);
    // The second argument of Draw sets the mode, so the questions to the helper after each drawing
    // see what that drawing chose.
    marked.Draw(hidden.Dc(), false, kArea);
    EXPECT_EQ(2, helper->GetMnemonicMode());
    ASSERT_EQ(S_OK, helper->TxGetAcceleratorPos(&position));
    EXPECT_EQ(-1, position) << "no underline while the cues are hidden";
    DWORD bits = 0;
    helper->TxGetPropertyBits(0xFFFFFFFF, &bits);
    // The property bit stays set while the cues are hidden. Hiding works through the position of
    // -1 alone.
    EXPECT_EQ(static_cast<DWORD>(kTextBitShowAccelerator), bits & kTextBitShowAccelerator);

    DibCanvas shown(kWidth, kHeight, 32);
    marked.Draw(shown.Dc(), true, kArea);
    EXPECT_EQ(1, helper->GetMnemonicMode());
    ASSERT_EQ(S_OK, helper->TxGetAcceleratorPos(&position));
    EXPECT_EQ(6, position);

    // Either way one ampersand is drawn for two: with the cues hidden the
    // drawing is that of the stripped text without ShowAccelerator.
    RichTextFormatter stripped;
    ASSERT_TRUE(CreateFormatter(stripped));
    AppendRun(stripped, L"Tom & ", {});
    // The text is split and weighted like the marked one, so the two layouts can be compared pixel
    // by pixel.
    AppendRun(stripped, L"Jerry and Spike", {700});
    DibCanvas reference(kWidth, kHeight, 32);
    stripped.Draw(reference.Dc(), false, kArea);
    // Wine's text services draw no access-key underline, so with the cues
    // shown only the host's answer above tells the position.
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(reference.Pixel(x, y), hidden.Pixel(x, y)) << x << "," << y;
    }
}

TEST_F(RichTextFormatterTest, HostAnswersWhatAWindowlessHostHas)
{
    RichTextFormatter formatter;
    ASSERT_TRUE(CreateFormatter(formatter, true, false, 1, 0));
    RichTextFormatterHelper* helper = formatter.GetHelper();
    ASSERT_NE(nullptr, helper);

    // A mask of all ones asks for every property, so the comparison also proves that no further
    // bit is set.
    DWORD bits = 0;
    ASSERT_EQ(S_OK, helper->TxGetPropertyBits(0xFFFFFFFF, &bits));
    EXPECT_EQ(
        static_cast<DWORD>(kTextBitRichText | kTextBitMultiLine | kTextBitUseCurrentBackground | kTextBitWordWrap),
        bits);
    ASSERT_EQ(S_OK, helper->TxGetPropertyBits(kTextBitRichText | kTextBitShowAccelerator, &bits));
    EXPECT_EQ(static_cast<DWORD>(kTextBitRichText), bits) << "only bits of the mask";

    const CHARFORMATW* charFormat = nullptr;
    ASSERT_EQ(S_OK, helper->TxGetCharFormat(&charFormat));
    // The host hands out the address of its own structure, so the pointer is good only as long as
    // the helper lives.
    EXPECT_EQ(reinterpret_cast<const void*>(&helper->GetDefaultCharFormat()), charFormat);
    // 9 points at 20 twips each.
    EXPECT_EQ(180, charFormat->yHeight);
    const PARAFORMAT* paraFormat = nullptr;
    ASSERT_EQ(S_OK, helper->TxGetParaFormat(&paraFormat));
    EXPECT_EQ(PFA_CENTER, paraFormat->wAlignment);

    WCHAR password = L'x';
    // S_FALSE says that there is no password character, and the text is shown as it is.
    EXPECT_EQ(S_FALSE, helper->TxGetPasswordChar(&password));
    DWORD length = 0;
    EXPECT_EQ(S_OK, helper->TxGetMaxLength(&length));
    EXPECT_EQ(INFINITE, length);
    // Starts at 1 so that the 0, a transparent background, must have been written by the call. The
    // rectangle and the position below are filled beforehand for the same reason.
    LONG style = 1;
    EXPECT_EQ(S_OK, helper->TxGetBackStyle(&style));
    EXPECT_EQ(0, style);
    SIZEL extent = {};
    EXPECT_EQ(E_NOTIMPL, helper->TxGetExtent(&extent));
    RECT client = {1, 2, 3, 4};
    EXPECT_EQ(S_OK, helper->TxGetClientRect(&client));
    EXPECT_TRUE(IsRectEmpty(&client));
    // The host has no window and so no device context to lend. Drawing works on the one given to
    // Draw.
    EXPECT_EQ(nullptr, helper->TxGetDC());
    EXPECT_EQ(1, helper->TxReleaseDC(nullptr));
    EXPECT_FALSE(helper->TxShowScrollBar(SB_VERT, TRUE));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), helper->TxGetSysColor(COLOR_WINDOWTEXT));
    LONG position = 0;
    EXPECT_EQ(S_OK, helper->TxGetAcceleratorPos(&position));
    EXPECT_EQ(-1, position);

    void* object = nullptr;
    // The helper is the host's side only, and a refused interface also has to clear the pointer.
    EXPECT_EQ(E_NOINTERFACE, helper->QueryInterface(kIidTextServices, &object));
    EXPECT_EQ(nullptr, object);
    // Each successful query adds a reference that this test has to release.
    ASSERT_EQ(S_OK, helper->QueryInterface(kIidTextHost, &object));
    EXPECT_EQ(static_cast<ITextHost*>(helper), object);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(S_OK, helper->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    EXPECT_EQ(static_cast<IUnknown*>(helper), unknown);

    // The two references keep the host after the holder lets go of it.
    formatter.Release();
    EXPECT_EQ(nullptr, formatter.GetHelper());
    // Release returns the count that is left. Going from 1 to 0 proves that the formatter and its
    // text services gave up all of theirs. The helper must not be used after the second call.
    EXPECT_EQ(1u, unknown->Release());
    EXPECT_EQ(0u, static_cast<ITextHost*>(object)->Release()) << "the last reference frees it";

    // The values of 5 must be overwritten, so leaving the size untouched would fail.
    SIZE size = {5, 5};
    formatter.Measure(100, &size);
    EXPECT_EQ(0, size.cx) << "a released holder measures nothing";
    EXPECT_EQ(0, size.cy);
}

// A stand-in for the text services' object that offers no text services.
class UnknownWithoutTextServices : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        // Only the basic interface is granted, so asking this object for text services fails
        // although its creation succeeded.
        if (IsEqualGUID(iid, IID_IUnknown)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Only counts. The one instance is a global and must not be deleted at zero.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 0;
};

UnknownWithoutTextServices g_unknown;
ITextHost* g_host = nullptr;

HRESULT WINAPI CreateFailing(IUnknown*, ITextHost* host, IUnknown** services)
{
    // The host is noted before the failure is reported, so the test can still see which object was
    // offered.
    g_host = host;
    *services = nullptr;
    return E_OUTOFMEMORY;
}

HRESULT WINAPI CreateWithoutTextServices(IUnknown*, ITextHost* host, IUnknown** services)
{
    g_host = host;
    // The caller receives a reference of its own, as COM requires for a returned object, and has
    // to release it when the query for text services fails.
    g_unknown.AddRef();
    *services = &g_unknown;
    return S_OK;
}

TEST_F(RichTextFormatterTest, WithoutTextServicesTheRunsAreDrawnAsOnePlainText)
{
    struct Case {
        const char* name;
        CreateTextServicesFunction create;
        int32_t versionUsable;
    };
    const Case cases[] = {
        {"the creation fails", &CreateFailing, -1},
        {"no text services behind the object", &CreateWithoutTextServices, 1},
        {"the library fails the version test", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCreateTextServicesForTesting(c.create);
        SetRichEditVersionUsableForTesting(c.versionUsable);
        g_host = nullptr;
        g_unknown.references = 0;

        RichTextFormatter formatter;
        // Create still succeeds without text services, so callers need no separate path for the
        // fallback.
        ASSERT_TRUE(CreateFormatter(formatter, true, true));
        RichTextFormatterHelper* helper = formatter.GetHelper();
        EXPECT_FALSE(helper->HasTextServices());
        if (c.create) {
            EXPECT_EQ(static_cast<ITextHost*>(helper), g_host) << "the host offered to the text services";
        }
        EXPECT_EQ(0u, g_unknown.references) << "the object is released in every case";

        AppendRun(formatter, L"Printer ", {});
        AppendRun(formatter, L"&router", {700, true, true, kRed});
        EXPECT_STREQ(L"Printer &router", helper->GetPlainText());

        // Measured and drawn in the default format, the ampersand as an access key.
        FontRef font;
        ASSERT_TRUE(font.Assign(kFace, kSize, false, 400, false));
        SIZE size = {};
        formatter.Measure(10000, &size);
        // The expected size is that of the joined text in the formatter's base font. The bold
        // italic of the second run has no influence, and the ampersand takes no width.
        const SIZE expected = MeasureWrappedText(L"Printer &router", 10000, nullptr, font.GetHandle(), true, false);
        EXPECT_EQ(expected.cx, size.cx);
        EXPECT_EQ(expected.cy, size.cy);

        DibCanvas canvas(kWidth, kHeight, 32);
        formatter.Draw(canvas.Dc(), true, kArea);
        DibCanvas reference(kWidth, kHeight, 32);
        // Both sides draw the same text through GDI here, so the pixels must match exactly, with
        // no tolerance as in the run tests.
        DrawWithGdi(reference, L"Printer &router", {}, kMnemonicShown);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(reference.Pixel(x, y), canvas.Pixel(x, y)) << x << "," << y;
        }
        EXPECT_FALSE(HasInk(InkBounds(canvas, kWidth, kHeight, true, kRed))) << "the runs' own formats are lost";
    }
}

}  // namespace
}  // namespace tesk
