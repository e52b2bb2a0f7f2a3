#pragma once

// Lays out and draws the runs of a RichText: a holder of the windowless host
// of the system's rich edit text services. Every forwarder does nothing while
// no host object exists.

#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

class RichTextFormatterHelper;

class RichTextFormatter {
public:
    RichTextFormatter() noexcept = default;
    RichTextFormatter(const RichTextFormatter&) = delete;
    RichTextFormatter& operator=(const RichTextFormatter&) = delete;
    ~RichTextFormatter() { Release(); }

    // The host object in the default format; false when it cannot be made.
    bool Create(const wchar_t* face, float size, int32_t weight, bool italic, bool underline, ColorValue color,
        bool wordWrap, bool showAccelerator, bool rightToLeft, int32_t horizontalAlignment, int32_t verticalAlignment);
    // Gives up the holder's use of the host object.
    void Release();
    void AppendRun(const wchar_t* text, const wchar_t* face, float size, int32_t weight, bool italic, bool underline,
        ColorValue color);
    // 0 x 0 without a host object.
    void Measure(int32_t widthLimit, SIZE* size);
    void Draw(HDC dc, bool keyboardCuesShown, const RECT& rect);

    RichTextFormatterHelper* GetHelper() const { return helper_; }

private:
    RichTextFormatterHelper* helper_ = nullptr;
};

#if !defined(_WIN64)
static_assert(sizeof(void*) == 4, "one 32-bit pointer");
#endif
static_assert(sizeof(RichTextFormatter) == sizeof(void*), "a one-pointer holder");

}  // namespace tesk
