/*
 * Window rectangles are computed here in plain arithmetic and stored in the registry as a fixed
 * 20-byte value. A saved rectangle travels from ReadSavedPlacement, which splits the path, reads
 * the bytes and decodes them, to FitSavedPlacement, which brings it into the current work area one
 * axis at a time. WriteSavedPlacement takes the reverse way through the same byte layout. No state
 * is kept between calls.
 */
#include "tesk/controls/windows/WindowPlacement.h"

#include "tesk/base/RegistryKey.h"
#include "tesk/base/RegistryPath.h"

#include <algorithm>
#include <cstring>

namespace tesk {

namespace {

void PutUint32(BYTE* out, uint32_t value)
{
    // Shifting out single bytes fixes the stored order whatever the byte order of the machine.
    out[0] = static_cast<BYTE>(value);
    out[1] = static_cast<BYTE>(value >> 8);
    out[2] = static_cast<BYTE>(value >> 16);
    out[3] = static_cast<BYTE>(value >> 24);
}

uint32_t GetUint32(const BYTE* in)
{
    // Each byte is widened before its shift: a plain BYTE would promote to signed int, and a top
    // byte of 128 or more shifted by 24 would reach the sign bit.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
        static_cast<uint32_t>(in[3]) << 24;
}

// One axis: [start, end) of the given extent brought into [workStart, workEnd).
void FitAxis(LONG& start, LONG& end, int64_t extent, LONG workStart, LONG workEnd)
{
    // The sums are done in 64 bits because the difference or sum of two LONGs can exceed 32 bits.
    const int64_t workExtent = static_cast<int64_t>(workEnd) - workStart;
    if (extent > workExtent) {
        start = workStart;
        end = workEnd;
        return;
    }
    int64_t first = start;
    const int64_t last = first + extent;
    if (first > workEnd || last < workStart) {
        // Wholly outside: to the work area's start.
        first = workStart;
    } else {
        // Partly outside: moved in just far enough to be whole.
        first = std::max<int64_t>(first, workStart);
        // With a work area of 0 to 1000 and an extent of 300, a start of 900 ends at 1200 and is
        // moved to 700. The extent is known to fit here, so this step cannot push the start back
        // below workStart.
        first = std::min<int64_t>(first, workEnd - extent);
    }
    start = static_cast<LONG>(first);
    end = static_cast<LONG>(first + extent);
}

// The move that brings a grown or shrunk edge back toward the work area.
LONG PushBack(LONG start, LONG oldEnd, int32_t extent, LONG workStart, LONG workEnd)
{
    const int64_t newEnd = static_cast<int64_t>(start) + extent;
    const int64_t growth = newEnd - oldEnd;
    // The smallest of three limits wins: the growth itself, the overhang past the work area, and
    // the room left before the start. With a work area of 0 to 1000, start 200, old end 900 and
    // extent 900, these are 200, 100 and 200, so the window moves by -100.
    if (growth > 0 && newEnd > workEnd && start > workStart)
        return static_cast<LONG>(-std::min({growth, newEnd - workEnd, static_cast<int64_t>(start) - workStart}));
    // A window starting at -100 that shrinks by 40 moves right by 40, which leaves its far edge
    // where it was. It never moves past workStart.
    if (growth < 0 && start < workStart)
        return static_cast<LONG>(std::min(-growth, static_cast<int64_t>(workStart) - start));
    return 0;
}

}  // namespace

RECT CenterInWorkArea(int32_t width, int32_t height, const RECT& work)
{
    const int64_t workWidth = static_cast<int64_t>(work.right) - work.left;
    const int64_t workHeight = static_cast<int64_t>(work.bottom) - work.top;
    RECT rect;
    // A width of 600 in a work area of 1000 leaves 200 on each side. A window wider than the work
    // area gives a negative margin, which is raised to 0, so it overhangs on the right alone.
    rect.left = static_cast<LONG>(work.left + std::max<int64_t>(0, (workWidth - width) / 2));
    rect.top = static_cast<LONG>(work.top + std::max<int64_t>(0, (workHeight - height) / 2));
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void EncodeSavedPlacement(const RECT& rect, BYTE (&bytes)[kSavedPlacementSize])
{
    PutUint32(bytes, kSavedPlacementSignature);
    // Coordinates can be negative, as on a monitor left of the primary one. The cast keeps the bit
    // pattern, so -8 is stored as F8 FF FF FF and decodes to -8 again.
    PutUint32(bytes + 4, static_cast<uint32_t>(rect.left));
    PutUint32(bytes + 8, static_cast<uint32_t>(rect.top));
    PutUint32(bytes + 12, static_cast<uint32_t>(rect.right));
    PutUint32(bytes + 16, static_cast<uint32_t>(rect.bottom));
}

bool DecodeSavedPlacement(const BYTE (&bytes)[kSavedPlacementSize], RECT& rect)
{
    if (GetUint32(bytes) != kSavedPlacementSignature)
        return false;
    rect.left = static_cast<LONG>(GetUint32(bytes + 4));
    rect.top = static_cast<LONG>(GetUint32(bytes + 8));
    rect.right = static_cast<LONG>(GetUint32(bytes + 12));
    rect.bottom = static_cast<LONG>(GetUint32(bytes + 16));
    return true;
}

bool ReadSavedPlacement(const wchar_t* registryPath, RECT& rect)
{
    HKEY root = nullptr;
    WideString keyPath;
    WideString valueName;
    if (!SplitRegistryPath(registryPath, root, keyPath, valueName))
        return false;
    // The binary read refuses other value types and longer values; a shorter
    // value is told by its size.
    BYTE bytes[kSavedPlacementSize] = {};
    DWORD size = 0;
    if (!ReadRegistryBinary(root, keyPath.CStr(), valueName.CStr(), bytes, sizeof(bytes), &size) ||
        size != kSavedPlacementSize)
        return false;
    // Decoding goes into a local, so the caller's rectangle is untouched on every failure.
    // Inverted rectangles are refused, while an empty one passes.
    RECT saved;
    if (!DecodeSavedPlacement(bytes, saved) || saved.right < saved.left || saved.bottom < saved.top)
        return false;
    rect = saved;
    return true;
}

bool WriteSavedPlacement(const wchar_t* registryPath, const RECT& rect)
{
    HKEY root = nullptr;
    WideString keyPath;
    WideString valueName;
    if (!SplitRegistryPath(registryPath, root, keyPath, valueName))
        return false;
    BYTE bytes[kSavedPlacementSize];
    EncodeSavedPlacement(rect, bytes);
    return WriteRegistryBinary(root, keyPath.CStr(), valueName.CStr(), bytes, sizeof(bytes));
}

RECT FitSavedPlacement(const RECT& saved, bool takeSavedSize, int32_t width, int32_t height, const RECT& work)
{
    RECT rect = saved;
    // The measured size applies unless the saved one is wanted. In either case the position comes
    // from the saved left and top, and FitAxis recomputes right and bottom.
    int64_t w = width;
    int64_t h = height;
    if (takeSavedSize) {
        w = static_cast<int64_t>(saved.right) - saved.left;
        h = static_cast<int64_t>(saved.bottom) - saved.top;
    }
    FitAxis(rect.left, rect.right, w, work.left, work.right);
    FitAxis(rect.top, rect.bottom, h, work.top, work.bottom);
    return rect;
}

RECT ResizeWithinWorkArea(const RECT& current, int32_t width, int32_t height, const RECT& work)
{
    RECT rect;
    // The offsets are derived from the old right and bottom edges, so a side whose size has not
    // changed gets no move, even if it sticks out.
    const LONG dx = PushBack(current.left, current.right, width, work.left, work.right);
    const LONG dy = PushBack(current.top, current.bottom, height, work.top, work.bottom);
    rect.left = current.left + dx;
    rect.top = current.top + dy;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

}  // namespace tesk
