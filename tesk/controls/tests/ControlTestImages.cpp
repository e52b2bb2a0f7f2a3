/*
 * Supplies tests with images built in memory: MakeGif encodes pixels as a GIF, and a living
 * ImageServer answers the application's resource requests from its own map. The provider is a
 * plain function, so it reaches that map through g_images.
 */
#include "tesk/controls/tests/ControlTestImages.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/ResourceLocation.h"

#include <algorithm>

namespace tesk_controls_test {

namespace {

std::map<std::wstring, tesk_test::Bytes>* g_images = nullptr;

// Looks the location up by name alone. The bytes stay in the map, so no release function is given
// and an entry must not change while its data is in use.
bool ServeImage(const tesk::ResourceLocation& location, const wchar_t*, const void** data, uint32_t* size,
    void (**freeData)(const void* data))
{
    if (!g_images)
        return false;
    const auto found = g_images->find(location.GetName().CStr());
    if (found == g_images->end())
        return false;
    *data = found->second.data();
    *size = static_cast<uint32_t>(found->second.size());
    *freeData = nullptr;
    return true;
}

}  // namespace

// Colours enter the palette in order of first appearance: red, blue, red gives indices 0, 1, 0. An
// index is one byte, so at most 256 different colours fit.
tesk_test::Bytes MakeGif(int width, int height, const std::vector<COLORREF>& pixels)
{
    std::vector<COLORREF> colors;
    tesk_test::GifImage image;
    image.width = width;
    image.height = height;
    for (COLORREF pixel : pixels) {
        auto found = std::find(colors.begin(), colors.end(), pixel);
        if (found == colors.end())
            found = colors.insert(colors.end(), pixel);
        image.indices.push_back(static_cast<uint8_t>(found - colors.begin()));
    }
    // A GIF colour table holds a power of two of entries, at least two: three colours give four,
    // the last one black.
    size_t entries = 2;
    while (entries < colors.size())
        entries *= 2;
    std::vector<uint8_t> table(entries * 3, 0);
    for (size_t i = 0; i < colors.size(); ++i) {
        table[i * 3] = GetRValue(colors[i]);
        table[i * 3 + 1] = GetGValue(colors[i]);
        table[i * 3 + 2] = GetBValue(colors[i]);
    }
    return tesk_test::GifWriter(width, height, table).Image(image).Trailer().Get();
}

ImageServer::ImageServer()
{
    // The pointer is shared, so one server can be active at a time.
    g_images = &images_;
    tesk::TeskApplication::SetResourceProvider(&ServeImage);
}

ImageServer::~ImageServer()
{
    // The provider is withdrawn before the map it reads goes away.
    tesk::TeskApplication::SetResourceProvider(nullptr);
    g_images = nullptr;
}

}  // namespace tesk_controls_test
