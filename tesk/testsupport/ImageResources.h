#pragma once

// Image resources for the bitmap tests: small GIF and PNG files made from
// colour grids, served by name through the application's resource provider,
// which also counts how often each name was asked for.

#include "tesk/testsupport/TestImages.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tesk_test {

struct Rgba {
    COLORREF color;
    BYTE alpha;
};

// Row-major colours; an opaque GIF (at most 256 colours).
Bytes MakeGif(int width, int height, const std::vector<COLORREF>& pixels);
// Row-major colours with straight (not premultiplied) alpha; an 8-bit RGBA PNG.
Bytes MakePng(int width, int height, const std::vector<Rgba>& pixels);
// One colour everywhere.
std::vector<COLORREF> Solid(int width, int height, COLORREF color);

// Bits per pixel of a DIB section; 0 for anything else.
int BitmapDepth(HBITMAP bitmap);
// A pixel of a top-down DIB section of 24 or 32 bits as stored (32 bits:
// premultiplied colour); alpha 255 for 24 bits.
Rgba BitmapPixel(HBITMAP bitmap, int x, int y);

// Installs itself as the resource provider of the running application.
class ImageProvider {
public:
    ImageProvider();
    ~ImageProvider();
    ImageProvider(const ImageProvider&) = delete;
    ImageProvider& operator=(const ImageProvider&) = delete;

    // Served for the resource name, whatever the options; an empty Bytes removes it.
    void Set(const std::wstring& name, const Bytes& bytes);
    int Asked(const std::wstring& name) const;

private:
    std::map<std::wstring, Bytes> images_;
    std::map<std::wstring, int> asked_;
};

// A running application whose resource provider serves the test's images.
class ImageProviderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ImageProvider> images_;
};

}  // namespace tesk_test
