#pragma once

// The process-wide list of named colours that colour resources define. A
// ColorValue of -31 - i refers to entry i; names compare without regard to case.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/core/graphics/ColorValue.h"

#include <cstdint>

namespace tesk {

struct NamedColor {
    WideString name;
    ColorValue value;
};

class ColorResourceList {
public:
    ColorResourceList() noexcept = default;
    ColorResourceList(const ColorResourceList&) = delete;
    ColorResourceList& operator=(const ColorResourceList&) = delete;
    ~ColorResourceList();

    int32_t GetCount() const { return entries_.GetCount(); }
    // Null outside the list.
    const NamedColor* At(int32_t index) const;
    // -1 when no entry has the name.
    int32_t Find(const wchar_t* name) const;
    // The entry's index; an existing name takes the new value and keeps its
    // index, so references stay valid. -1 for an empty name or without memory.
    int32_t Set(const wchar_t* name, ColorValue value);
    void Clear();

private:
    PointerArray entries_;  // NamedColor*, owned
};

// Built on first use, removed by the application's exit clean-up.
ColorResourceList& GetColorResourceList();

}  // namespace tesk
