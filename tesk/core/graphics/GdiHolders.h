#pragma once

// Scoped GDI holders: each owns one DC or object, or restores one piece of DC
// state, in its destructor. Painting code keeps no DC state or GDI object
// beyond the scope that set it.

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace tesk {

struct MemoryDcTraits {
    using pointer = HDC;
    static pointer Invalid() noexcept { return nullptr; }
    static bool IsValid(pointer h) noexcept { return h != nullptr; }
    static void Close(pointer h) noexcept { ::DeleteDC(h); }
};

// A memory DC compatible with the screen.
class MemoryDc {
public:
    MemoryDc() noexcept = default;
    // Deletes the held DC first; false when no DC could be made.
    bool Create();
    // DeleteDC's answer; true when nothing was held.
    bool Delete();
    HDC Get() const { return dc_.get(); }

private:
    win32::UniqueHandle<MemoryDcTraits> dc_;
};

// One GDI object (brush, pen, font, bitmap, region), deleted with the holder.
class GdiObject {
public:
    GdiObject() noexcept = default;
    explicit GdiObject(HGDIOBJ object) noexcept : object_(object) {}

    // Deletes the held object first.
    bool CreateSolidBrush(COLORREF color);
    void Reset(HGDIOBJ object = nullptr) { object_.reset(object); }
    HGDIOBJ Release() { return object_.release(); }
    void Delete() { object_.reset(); }
    HGDIOBJ Get() const { return object_.get(); }
    HBRUSH GetBrush() const { return static_cast<HBRUSH>(object_.get()); }

private:
    win32::UniqueGdiObject object_;
};

class SelectObjectSaver {
public:
    SelectObjectSaver(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectObjectSaver()
    {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    SelectObjectSaver(const SelectObjectSaver&) = delete;
    SelectObjectSaver& operator=(const SelectObjectSaver&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Narrows the clip to a rectangle until the holder ends.
class ClipRectSaver {
public:
    ClipRectSaver(HDC dc, const RECT& rect);
    ~ClipRectSaver();
    ClipRectSaver(const ClipRectSaver&) = delete;
    ClipRectSaver& operator=(const ClipRectSaver&) = delete;

private:
    HDC dc_;
    win32::UniqueGdiObject saved_;  // null: the DC had no clip region
};

class PaletteSaver {
public:
    // Nothing for a null palette.
    PaletteSaver(HDC dc, HPALETTE palette);
    ~PaletteSaver();
    PaletteSaver(const PaletteSaver&) = delete;
    PaletteSaver& operator=(const PaletteSaver&) = delete;

private:
    HDC dc_;
    HPALETTE previous_ = nullptr;
};

// Sets one value of the DC and puts the previous one back.
template <class Value, Value(WINAPI* Set)(HDC, Value)>
class DcValueSaver {
public:
    DcValueSaver(HDC dc, Value value) : dc_(dc), previous_(Set(dc, value)) {}
    ~DcValueSaver() { Set(dc_, previous_); }
    DcValueSaver(const DcValueSaver&) = delete;
    DcValueSaver& operator=(const DcValueSaver&) = delete;

private:
    HDC dc_;
    Value previous_;
};

using TextAlignSaver = DcValueSaver<UINT, &::SetTextAlign>;
using TextColorSaver = DcValueSaver<COLORREF, &::SetTextColor>;
using BkColorSaver = DcValueSaver<COLORREF, &::SetBkColor>;
using BkModeSaver = DcValueSaver<int, &::SetBkMode>;

}  // namespace tesk
