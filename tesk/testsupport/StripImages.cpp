/*
 * Lays out striped images sample by sample and leaves the encoding to WritePng; the file variant
 * stores the same bytes in a temp folder and returns their image id.
 */
#include "tesk/testsupport/StripImages.h"

#include "tesk/testsupport/TestImages.h"

namespace tesk_test {

Bytes MakeStripPng(const StripSpec& strip)
{
    PngSpec png;
    // Two colours with a blockWidth of 3 give an image 6 pixels wide.
    png.width = static_cast<int>(strip.colors.size()) * strip.blockWidth;
    png.height = strip.height;
    png.colorType = 2;  // RGB
    for (int y = 0; y < strip.height; ++y) {
        for (const COLORREF color : strip.colors) {
            for (int x = 0; x < strip.blockWidth; ++x) {
                png.samples.push_back(GetRValue(color));
                png.samples.push_back(GetGValue(color));
                png.samples.push_back(GetBValue(color));
            }
        }
    }
    // Count and time get one byte each, so both must stay below 256: 2 frames of 10 become 02 00
    // 00 00 0A 00 00 00.
    if (strip.frames >= 0) {
        // Little-endian frame count, then the time per frame in hundredths of a second.
        const char chunk[8] = {
            static_cast<char>(strip.frames), 0, 0, 0, static_cast<char>(strip.frameCentiseconds), 0, 0, 0};
        png.chunksBeforeImage.push_back({"pAni", Bytes(chunk, sizeof(chunk))});
    }
    return WritePng(png);
}

std::wstring WriteStripPng(const testsupport::TempFolder& folder, const std::wstring& name, const StripSpec& strip)
{
    return L"file:" + folder.Write(name, MakeStripPng(strip));
}

}  // namespace tesk_test
