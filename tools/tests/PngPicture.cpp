/*
 * Decodes a PNG file into 8-bit RGB through libpng's simplified API and returns an empty picture
 * when the file cannot be opened or decoded.
 */
#include "tools/tests/PngPicture.h"

#include <png.h>

#include <cstdio>

namespace teskrender_test {

PngPicture ReadPngPicture(const std::wstring& path)
{
    PngPicture picture;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file)) {
        // Set before the buffer is sized: PNG_IMAGE_SIZE counts three bytes a pixel from this
        // format.
        image.format = PNG_FORMAT_RGB;
        picture.rgb.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
            picture.width = image.width;
            picture.height = image.height;
        } else {
            picture.rgb.clear();
        }
    }
    png_image_free(&image);
    fclose(file);
    return picture;
}

}  // namespace teskrender_test
