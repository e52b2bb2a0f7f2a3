/*
 * Serves test images from memory to the application's resource lookup, and builds and inspects
 * such images. While a provider object lives, a callback registered with the application finds
 * images by name through two global pointers into that object and counts the requests. The
 * builders turn lists of colours into GIF or PNG bytes, and the pixel readers look straight into a
 * DIB's memory. The fixture creates the provider once the application is initialized and removes
 * it before the shutdown.
 */
#include "tesk/core/tests/ImageResources.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <png.h>

#include <algorithm>

namespace tesk_test {

namespace {

// Both pointers borrow the maps of the living ImageProvider. There is room for one provider at a
// time: a second would take them over and clear them when it goes.
std::map<std::wstring, Bytes>* g_images = nullptr;
std::map<std::wstring, int>* g_asked = nullptr;

bool ServeImage(const tesk::ResourceLocation& location, const wchar_t*, const void** data, uint32_t* size,
    void (**freeData)(const void* data))
{
    if (!g_images)
        return false;
    const std::wstring name = location.GetName().CStr();
    // Counted before the lookup, so requests for unknown names are counted too. The bytes handed
    // out below stay in the map, with no function to free them, so the entry must not be replaced
    // while they are in use.
    ++(*g_asked)[name];
    const auto found = g_images->find(name);
    if (found == g_images->end())
        return false;
    *data = found->second.data();
    *size = static_cast<uint32_t>(found->second.size());
    *freeData = nullptr;
    return true;
}

}  // namespace

Bytes MakeGif(int width, int height, const std::vector<COLORREF>& pixels)
{
    std::vector<COLORREF> colors;
    GifImage image;
    image.width = width;
    image.height = height;
    // Colours enter the table in the order they first appear. An index is one byte, so an image
    // may have at most 256 different colours.
    for (COLORREF pixel : pixels) {
        auto found = std::find(colors.begin(), colors.end(), pixel);
        if (found == colors.end())
            found = colors.insert(colors.end(), pixel);
        image.indices.push_back(static_cast<uint8_t>(found - colors.begin()));
    }
    // A GIF colour table has a power of two entries, at least 2: five colours give 8, and the
    // spare three stay black.
    size_t entries = 2;
    while (entries < colors.size())
        entries *= 2;
    std::vector<uint8_t> table(entries * 3, 0);
    for (size_t i = 0; i < colors.size(); ++i) {
        table[i * 3] = GetRValue(colors[i]);
        table[i * 3 + 1] = GetGValue(colors[i]);
        table[i * 3 + 2] = GetBValue(colors[i]);
    }
    return GifWriter(width, height, table).Image(image).Trailer().Get();
}

// Colours are stored as given, not multiplied by alpha, which is what PNG expects.
Bytes MakePng(int width, int height, const std::vector<Rgba>& pixels)
{
    PngSpec params;
    params.width = width;
    params.height = height;
    params.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    params.bitDepth = 8;
    for (const Rgba& pixel : pixels) {
        params.samples.push_back(GetRValue(pixel.color));
        params.samples.push_back(GetGValue(pixel.color));
        params.samples.push_back(GetBValue(pixel.color));
        params.samples.push_back(pixel.alpha);
    }
    return WritePng(params);
}

std::vector<COLORREF> Solid(int width, int height, COLORREF color)
{
    return std::vector<COLORREF>(static_cast<size_t>(width) * height, color);
}

int BitmapDepth(HBITMAP bitmap)
{
    DIBSECTION section {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section. Any other bitmap gives a smaller
    // size and so a depth of 0.
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section))
        return 0;
    return section.dsBm.bmBitsPixel;
}

// Row 0 is the first row in memory, which is the top one only in a top-down bitmap. The
// coordinates are not checked and must lie inside it. Without readable bits the result is
// CLR_INVALID with alpha 0.
Rgba BitmapPixel(HBITMAP bitmap, int x, int y)
{
    DIBSECTION section {};
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits)
        return Rgba {CLR_INVALID, 0};
    const int bytes = section.dsBm.bmBitsPixel / 8;
    const int stride = ((section.dsBm.bmWidth * section.dsBm.bmBitsPixel + 31) / 32) * 4;
    GdiFlush();
    const BYTE* p = static_cast<const BYTE*>(section.dsBm.bmBits) + static_cast<size_t>(y) * stride +
        static_cast<size_t>(x) * bytes;
    return Rgba {RGB(p[2], p[1], p[0]), static_cast<BYTE>(bytes == 4 ? p[3] : 255)};
}

ImageProvider::ImageProvider()
{
    // The pointers are set before the callback is registered, and the destructor goes the other
    // way round, so the callback is never registered without its maps.
    g_images = &images_;
    g_asked = &asked_;
    tesk::TeskApplication::SetResourceProvider(&ServeImage);
}

ImageProvider::~ImageProvider()
{
    tesk::TeskApplication::SetResourceProvider(nullptr);
    g_images = nullptr;
    g_asked = nullptr;
}

void ImageProvider::Set(const std::wstring& name, const Bytes& bytes)
{
    // Empty bytes take the image away again, so later requests for the name fail.
    if (bytes.empty())
        images_.erase(name);
    else
        images_[name] = bytes;
}

int ImageProvider::Asked(const std::wstring& name) const
{
    const auto found = asked_.find(name);
    return found == asked_.end() ? 0 : found->second;
}

void ImageProviderTest::SetUp()
{
    ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
    ASSERT_TRUE(tesk::TeskApplication::SetResourceModule(GetModuleHandleW(nullptr)));
    images_ = std::make_unique<ImageProvider>();
}

void ImageProviderTest::TearDown()
{
    images_.reset();
    tesk::TeskApplication::Shutdown();
}

}  // namespace tesk_test
