/*
 * Builds a PNG of equally wide colour blocks side by side, optionally with an animation chunk, and
 * saves it in a test's temporary folder under a resource id.
 */
#include "tesk/controls/tests/StripImages.h"

#include "tesk/core/tests/TestImages.h"

namespace tesk_test {

std::wstring WriteStripPng(const testsupport::TempFolder& folder, const std::wstring& name, const StripSpec& spec)
{
    PngSpec png;
    // Three colours in blocks of 4 make an image 12 pixels wide.
    png.width = static_cast<int>(spec.colors.size()) * spec.blockWidth;
    png.height = spec.height;
    png.colorType = 2;  // RGB
    for (int y = 0; y < spec.height; ++y) {
        for (const COLORREF color : spec.colors) {
            for (int x = 0; x < spec.blockWidth; ++x) {
                png.samples.push_back(GetRValue(color));
                png.samples.push_back(GetGValue(color));
                png.samples.push_back(GetBValue(color));
            }
        }
    }
    // A negative count leaves the chunk out, while 0 still writes one. Both values must fit in one
    // byte.
    if (spec.frames >= 0) {
        // Little-endian frame count, then the time per frame in hundredths of a second.
        const char chunk[8] = {
            static_cast<char>(spec.frames), 0, 0, 0, static_cast<char>(spec.frameCentiseconds), 0, 0, 0};
        png.chunksBeforeImage.push_back({"pAni", Bytes(chunk, sizeof(chunk))});
    }
    const std::wstring path = folder.Write(name, WritePng(png));
    return L"file:" + path;
}

}  // namespace tesk_test
