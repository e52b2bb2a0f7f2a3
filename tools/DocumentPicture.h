#pragma once

// A laid-out element tree painted into a 32-bpp DIB the way a window paints
// its client area: white first, then the tree clipped to the picture.

#include "tesk/core/elements/Element.h"
#include "tesk/core/graphics/DibSection.h"
#include "tesk/core/graphics/GdiHolders.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace tesk {
class Window;
}

namespace teskrender {

// Makes a window element's own window, hidden and without an owner; false
// when it could not be made (no graphics driver).
using RootWindowCreator = bool (*)(tesk::Window& window);
bool CreateHiddenRootWindow(tesk::Window& window);

// Measures the root with the whole size available and arranges it at 0,0. A
// window element gets its window instead, hidden, with a client area of that
// size laid out as the window lays it out. False, with nothing laid out, when
// that window could not be made: without it every rectangle would be empty.
bool LayOutDocument(
    tesk::Element* root, int32_t width, int32_t height, RootWindowCreator createWindow = &CreateHiddenRootWindow);

class DocumentPicture {
public:
    DocumentPicture() = default;
    DocumentPicture(const DocumentPicture&) = delete;
    DocumentPicture& operator=(const DocumentPicture&) = delete;

    // False when the DC or the bitmap could not be made.
    bool Paint(tesk::Element* root, int32_t width, int32_t height);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    COLORREF Pixel(int32_t x, int32_t y) const;
    // RGB, 8 bits per sample; false when the file could not be written (a
    // partial file is removed).
    bool WritePng(const std::wstring& path) const;

private:
    tesk::MemoryDc dc_;
    tesk::DibSection dib_ {32};
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace teskrender
