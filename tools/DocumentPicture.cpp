#include "tools/DocumentPicture.h"

#include "tesk/controls/windows/Window.h"
#include "tesk/core/graphics/DrawingPrimitives.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tools/RenderArguments.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace teskrender {

namespace {

// What libpng reads while it writes; owned by the caller, because a libpng
// error jumps over the writing frame's destructors.
struct PngRows {
    std::vector<png_bytep> pointers;
};

bool WritePngStream(FILE* file, const PngRows& rows, int32_t width, int32_t height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The DIB holds B, G, R and an unused fourth byte per pixel.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, const_cast<png_bytepp>(rows.pointers.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A root that is a window element with its (hidden) window, or null.
tesk::Window* AsLaidOutWindow(tesk::Element* root)
{
    auto* window = static_cast<tesk::Window*>(root->QueryType(tesk::Window::GetClassTypeId()));
    return window && window->GetWindow() ? window : nullptr;
}

// The window's own procedure while the one below stands in front of it.
const wchar_t kOwnProcedureProperty[] = L"TeskRender.OwnWindowProcedure";

// The largest side a window can have: GDI's coordinates end there.
constexpr LONG kLargestWindowSide = 32767;
static_assert(kMaxRenderSide + 1024 <= kLargestWindowSide, "the largest picture's window, with any frame, fits");

// Sizing a window keeps it within its largest tracking size, which the
// system makes the screen's size and the frame: a picture larger than the
// screen would be laid out at the screen's size, the rest of it left blank.
// The root's window is never shown, so it may be as large as any picture.
LRESULT CALLBACK WithoutTheScreensLimit(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto own = reinterpret_cast<WNDPROC>(GetPropW(window, kOwnProcedureProperty));
    if (!own)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropW(window, kOwnProcedureProperty);
        return CallWindowProcW(own, window, message, wParam, lParam);
    }
    const LRESULT result = CallWindowProcW(own, window, message, wParam, lParam);
    if (message == WM_GETMINMAXINFO && lParam) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxTrackSize.x = kLargestWindowSide;
        info->ptMaxTrackSize.y = kLargestWindowSide;
    }
    return result;
}

}  // namespace

bool CreateHiddenRootWindow(tesk::Window& window)
{
    if (!window.CreateHiddenWindow(nullptr))
        return false;
    const HWND handle = window.GetWindow();
    const LONG_PTR own = GetWindowLongPtrW(handle, GWLP_WNDPROC);
    // Without the stand-in the window keeps the screen's limit; the dump then
    // shows the smaller size it was laid out at.
    if (own && SetPropW(handle, kOwnProcedureProperty, reinterpret_cast<HANDLE>(own)))
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WithoutTheScreensLimit));
    return true;
}

bool LayOutDocument(tesk::Element* root, int32_t width, int32_t height, RootWindowCreator createWindow)
{
    // A window element is laid out as its window lays out its client area:
    // the window gets the frame around a client area of the picture's size
    // and is never shown.
    if (auto* window = static_cast<tesk::Window*>(root->QueryType(tesk::Window::GetClassTypeId()))) {
        if (!createWindow(*window))
            return false;
        const SIZE frame = tesk::GetWindowFrameSize(window->GetWindow());
        window->Arrange(tesk::Rect(0, 0, width + frame.cx, height + frame.cy));
        return true;
    }
    root->Measure(tesk::Size {width, height});
    root->Arrange(tesk::Rect(0, 0, width, height));
    return true;
}

bool DocumentPicture::Paint(tesk::Element* root, int32_t width, int32_t height)
{
    if (!dc_.Create() || !dib_.Create(dc_.Get(), width, height))
        return false;
    width_ = width;
    height_ = height;
    tesk::SelectObjectSaver bitmap(dc_.Get(), dib_.Get());
    const tesk::Rect picture(0, 0, width, height);
    tesk::FillSolidRect(dc_.Get(), picture, tesk::ColorValue::FromRgb(255, 255, 255));
    if (tesk::Window* window = AsLaidOutWindow(root)) {
        // The window's own painting pass: its back buffer, copied out.
        const SIZE client = tesk::GetClientSize(window->GetWindow());
        window->PaintRect(dc_.Get(), client, RECT {0, 0, width, height});
        GdiFlush();
        return true;
    }
    {
        tesk::ClipRectSaver clip(dc_.Get(), picture);
        root->Paint(dc_.Get(), &picture, false);
    }
    GdiFlush();
    return true;
}

COLORREF DocumentPicture::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !dib_.GetBits())
        return CLR_INVALID;
    const BYTE* p = static_cast<const BYTE*>(dib_.GetBits()) + static_cast<size_t>(y) * dib_.GetStride() +
        static_cast<size_t>(x) * 4;
    return RGB(p[2], p[1], p[0]);
}

bool DocumentPicture::WritePng(const std::wstring& path) const
{
    if (!dib_.GetBits())
        return false;
    PngRows rows;
    rows.pointers.reserve(static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y)
        rows.pointers.push_back(static_cast<png_bytep>(dib_.GetBits()) + static_cast<size_t>(y) * dib_.GetStride());
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    bool written = WritePngStream(file, rows, width_, height_);
    written = fclose(file) == 0 && written;
    if (!written)
        _wremove(path.c_str());
    return written;
}

}  // namespace teskrender
