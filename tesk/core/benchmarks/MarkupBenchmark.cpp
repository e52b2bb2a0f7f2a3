// What a markup document costs from bytes to pixels: a generated document of
// 1,000 elements (nested panels with backgrounds, paddings and a few
// bindings) parsed, measured, arranged and painted into a 32-bpp memory DIB,
// beside a raw Expat parse of the same bytes with no handlers. Best of
// several runs each; the goal is at most 5x the raw parse.
//
//   MarkupBenchmark

#include "tesk/base/TeskApplication.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/markup/ElementParser.h"

#include <windows.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace tesk;

namespace {

// Times two routes over one generated string in every run: a bare Expat pass, then the framework's
// own path from parser to element tree to layout to GDI drawing. The document, the memory DC and
// its bitmap are built once and shared by all runs, while the tree is built anew each time. The
// fastest time of each route is kept, and the ratio of the two is printed but not enforced: the
// exit code is 1 only when start-up, the bitmap or a parse fails.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int kRuns = 9;

// Gives seconds as a double, so callers use differences. The frequency is fixed while the system
// runs and is therefore read once; at 10,000,000 ticks a second, a counter of 25,000,000 gives
// 2.5.
double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// 1 root, 10 groups, 110 rows and 879 cells: 1,000 elements.
std::string MakeDocument()
{
    std::string text = "<?xml version='1.0' encoding='utf-8'?>\n<VerticalPanel "
                       "xmlns:e='urn:schemas:kestnetworks-com:tesk:expressions' BackgroundColor='#FFFFFF' "
                       "PaddingLeft='2' PaddingTop='2'>\n  <e:Property Name='pad' NumberValue='1'/>\n";
    // Runs on across rows and groups, so colours and bindings depend on a cell's place in the
    // whole document.
    int cell = 0;
    for (int group = 0; group < 10; ++group) {
        text += "  <VerticalPanel PaddingBottom='1' BackgroundColor='#E0E8F0'>\n";
        for (int row = 0; row < 11; ++row) {
            text += "    <HorizontalPanel PaddingLeft='1' PaddingRight='1'>";
            // The last row is one cell short: 110 * 8 - 1 = 879.
            const int cells = group == 9 && row == 10 ? 7 : 8;
            for (int i = 0; i < cells; ++i, ++cell) {
                char color[8];
                // The masks keep each channel to two hex digits, so the text and its terminator
                // fill the 8 chars exactly. Cell 10 gives 370, 110 and 50, written as #726E32.
                std::snprintf(
                    color, sizeof color, "#%02X%02X%02X", (cell * 37) & 0xFF, (cell * 11) & 0xFF, (cell * 5) & 0xFF);
                text += "<VerticalPanel MinWidth='8' MinHeight='4' PaddingLeft='1' BackgroundColor='";
                text += color;
                // Cells 0, 10, ... 870 carry an expression, 88 in all.
                text += cell % 10 == 0 ? "' PaddingTop='~pad + 1'/>" : "'/>";
            }
            text += "</HorizontalPanel>\n";
        }
        text += "  </VerticalPanel>\n";
    }
    text += "</VerticalPanel>\n";
    return text;
}

bool RawExpatParse(const std::string& bytes)
{
    // Namespace processing is on, so the baseline includes that work, along with creating and
    // freeing the parser.
    XML_Parser parser = XML_ParserCreateNS(nullptr, L':');
    if (!parser)
        return false;
    const bool ok = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

}  // namespace

int wmain()
{
    InstallFramework();
    if (!TeskApplication::Initialize(false)) {
        std::wprintf(L"the framework did not start\n");
        return 1;
    }
    const std::string document = MakeDocument();

    MemoryDc dc;
    DibSection dib;
    if (!dc.Create() || !dib.Create(dc.Get(), kWidth, kHeight)) {
        std::wprintf(L"no memory DIB\n");
        return 1;
    }
    // Declared after the DC and the bitmap, so it is destroyed before either of them.
    SelectObjectSaver selected(dc.Get(), dib.Get());

    double bestRaw = 1e9;
    double bestFull = 1e9;
    double bestParse = 1e9;
    int32_t elements = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double r0 = Now();
        if (!RawExpatParse(document)) {
            std::wprintf(L"Expat refused the document\n");
            return 1;
        }
        bestRaw = std::min(bestRaw, Now() - r0);

        // The previous run's tree died with its loop scope, so the difference counts this
        // document's elements alone.
        const int32_t before = GetLiveElementCount();
        const double t0 = Now();
        ElementParser parser;
        std::unique_ptr<Element> root(parser.ParseBuffer(document.data(), document.size(), nullptr));
        const double t1 = Now();
        if (!root) {
            std::wprintf(L"parse error: %ls\n", parser.GetErrorText());
            return 1;
        }
        elements = GetLiveElementCount() - before;
        root->Measure(Size {kWidth, kHeight});
        root->Arrange(Rect(0, 0, kWidth, kHeight));
        const Rect clip(0, 0, kWidth, kHeight);
        root->Paint(dc.Get(), &clip, false);
        // GDI may batch drawing calls; flushing puts them inside the timed span and completes them
        // before the pixels are read directly.
        GdiFlush();
        const double t2 = Now();
        // The two minima are independent and may come from different runs. Destroying the tree
        // falls outside both.
        bestParse = std::min(bestParse, t1 - t0);
        bestFull = std::min(bestFull, t2 - t0);
    }

    std::wprintf(L"Markup benchmark (x64 under Wine; wall clock, best of %d runs)\n", kRuns);
    std::wprintf(
        L"document: %zu bytes, %d elements, painted %dx%d at 32 bpp\n", document.size(), elements, kWidth, kHeight);
    // The DIB starts black: the painted share shows that the tree was drawn.
    const auto* pixels = static_cast<const DWORD*>(dib.GetBits());
    long painted = 0;
    // The stride is in bytes and the pixels are DWORDs, hence the division by 4. The mask ignores
    // the unused top byte. Black cells, such as cell 0, do not count as painted.
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x)
            painted += (pixels[y * dib.GetStride() / 4 + x] & 0xFFFFFF) != 0 ? 1 : 0;
    }
    std::wprintf(L"painted (not black) pixels: %ld of %d\n", painted, kWidth * kHeight);
    std::wprintf(L"%-36ls %10.3f ms\n", L"raw Expat parse (no handlers)", bestRaw * 1e3);
    std::wprintf(L"%-36ls %10.3f ms\n", L"ElementParser parse only", bestParse * 1e3);
    std::wprintf(L"%-36ls %10.3f ms\n", L"parse + measure + arrange + paint", bestFull * 1e3);
    std::wprintf(L"%-36ls %10.2fx (goal: at most 5x)\n", L"ratio to the raw parse", bestFull / bestRaw);
    TeskApplication::Shutdown();
    return 0;
}
