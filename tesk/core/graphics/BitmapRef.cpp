/*
 * Implements a counted handle to a cache entry and draws that entry's bitmap. Copies add a
 * reference, moves hand theirs over, and both Load functions release the old entry before they
 * take a new one. Draw treats each axis on its own: GetAxisTiles lays out the copies, LimitToClip
 * narrows them to the visible ones, and GetAxisPart gives each its position and source length. The
 * two axis results together then choose the drawing function.
 */
#include "tesk/core/graphics/BitmapRef.h"

#include "tesk/core/graphics/BitmapCache.h"
#include "tesk/core/graphics/GdiHolders.h"
#include "tesk/core/graphics/ImageDrawing.h"

#include <algorithm>
#include <utility>

namespace tesk {

namespace {

// The copies of the source along one axis.
struct AxisTiles {
    int64_t start = 0;
    int64_t size = 0;
    // After LimitToClip this is the index just past the last visible tile, no longer a number of
    // tiles.
    int64_t count = 0;
};

AxisTiles GetAxisTiles(StretchMode mode, int32_t position, int32_t length, int32_t sourceLength)
{
    switch (mode) {
    case kStretchStretch:
    case kStretchNineGrid:
        return AxisTiles {position, length, 1};
    case kStretchTile:
        if (sourceLength <= 0)
            return AxisTiles {};
        // Rounds up, with one spare tile on an exact fit: length 100 over 30 gives 4 tiles, and so
        // does 90 over 30, where the fourth has length 0 and Draw skips it. The sum is 64-bit
        // because two large int32_t values could overflow.
        return AxisTiles {position, sourceLength, (static_cast<int64_t>(length) + sourceLength) / sourceLength};
    default:
        // Length 100 with source 40 starts 30 in. A source longer than the destination starts at
        // position itself, and GetAxisPart cuts off its far end.
        return AxisTiles {position + std::max(length - sourceLength, 0) / 2, sourceLength, 1};
    }
}

// Only the tiles that meet the clip are drawn: a tiny source tiled over a
// large area would otherwise cost one blit per tile, seen or not.
void LimitToClip(AxisTiles& tiles, int64_t& first, int64_t clipStart, int64_t clipEnd)
{
    first = 0;
    if (tiles.count <= 1 || tiles.size <= 0)
        return;
    // With tiles of 30 from 0 and a clip of 40 to 70, first is 40 / 30 = 1 and last is (70 + 29) /
    // 30 = 3, so tiles 1 and 2 are drawn. A clip wholly before the tiles gives last 0, and Draw
    // finds nothing to do.
    if (clipStart > tiles.start)
        first = (clipStart - tiles.start) / tiles.size;
    const int64_t last = clipEnd > tiles.start ? (clipEnd - tiles.start + tiles.size - 1) / tiles.size : 0;
    tiles.count = std::min(tiles.count, last);
}

// One tile on one axis: where it goes, how much of the source it shows, and
// whether the nine-grid split applies there.
struct AxisPart {
    int32_t start = 0;
    int32_t length = 0;
    int32_t sourceLength = 0;
    bool split = false;
};

AxisPart GetAxisPart(
    StretchMode mode, const AxisTiles& tiles, int64_t index, int32_t position, int32_t length, int32_t sourceLength)
{
    AxisPart part;
    const int64_t start = tiles.start + index * tiles.size;
    // The last tile ends at the destination's edge: at length 100 with tiles of 30, the fourth
    // runs from 90 to 100.
    const int64_t end = std::min(start + tiles.size, static_cast<int64_t>(position) + length);
    part.start = static_cast<int32_t>(start);
    part.length = static_cast<int32_t>(std::max<int64_t>(end - start, 0));
    const bool scaled = mode == kStretchStretch || mode == kStretchNineGrid;
    // Tiled and centred copies take just as much source as they cover, so they are cut rather than
    // squeezed.
    part.sourceLength = scaled ? sourceLength : part.length;
    // Splitting needs a source smaller than its target, as only then is there a middle to stretch,
    // and at least 3 pixels: one for each end and one between.
    part.split = mode == kStretchNineGrid && part.sourceLength < part.length && part.sourceLength >= 3;
    return part;
}

}  // namespace

BitmapRef::BitmapRef(const BitmapRef& other) noexcept : entry_(other.entry_)
{
    if (entry_)
        entry_->AddReference();
}

BitmapRef& BitmapRef::operator=(const BitmapRef& other) noexcept
{
    // Taken first: for a self-assignment Release empties other too.
    CachedBitmap* entry = other.entry_;
    // The new reference comes before the release: in a self-assignment with one holder the count
    // goes 1, 2, 1 and does not touch 0, which would delete the entry.
    if (entry)
        entry->AddReference();
    Release();
    entry_ = entry;
    return *this;
}

BitmapRef::BitmapRef(BitmapRef&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}

BitmapRef& BitmapRef::operator=(BitmapRef&& other) noexcept
{
    // Without this test, moving a handle onto itself would release its entry and leave it empty.
    if (this != &other) {
        Release();
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

bool BitmapRef::Load(const wchar_t* id)
{
    // Releasing first means that the last holder of an id who loads the same id again gets a new
    // entry, decoded anew.
    Release();
    entry_ = GetBitmapCache().Acquire(id);
    return entry_ != nullptr;
}

bool BitmapRef::LoadFromData(const void* bytes, int32_t length)
{
    Release();
    entry_ = BitmapCache::AddFromData(bytes, length);
    return entry_ != nullptr;
}

void BitmapRef::Release()
{
    // entry_ is cleared as it is handed over, so a second Release, or the destructor after it,
    // passes null.
    BitmapCache::Release(std::exchange(entry_, nullptr));
}

HBITMAP BitmapRef::GetHandle() const
{
    // Although const, this and the getters below can decode the image, since the entry loads on
    // first use.
    return entry_ ? entry_->GetHandle() : nullptr;
}

SIZE BitmapRef::GetSize() const
{
    return entry_ ? entry_->GetSize() : SIZE {0, 0};
}

bool BitmapRef::HasAlpha() const
{
    return entry_ && entry_->HasAlpha();
}

int32_t BitmapRef::GetFrameCount() const
{
    return entry_ ? entry_->GetFrameCount() : 1;
}

int32_t BitmapRef::GetFrameTime() const
{
    return entry_ ? entry_->GetFrameTime() : 0;
}

void BitmapRef::Draw(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY,
    int32_t sourceWidth, int32_t sourceHeight, StretchMode horizontal, StretchMode vertical, BYTE alpha) const
{
    if (width <= 0 || height <= 0 || !entry_)
        return;
    HBITMAP bitmap = entry_->GetHandle();
    if (!bitmap)
        return;
    AxisTiles columns = GetAxisTiles(horizontal, x, width, sourceWidth);
    AxisTiles rows = GetAxisTiles(vertical, y, height, sourceHeight);
    int64_t firstColumn = 0;
    int64_t firstRow = 0;
    RECT clip {};
    if (GetClipBox(dc, &clip) != ERROR) {
        LimitToClip(columns, firstColumn, clip.left, clip.right);
        LimitToClip(rows, firstRow, clip.top, clip.bottom);
    }
    // True when the clip misses the tiles on either axis; returning here saves creating a memory
    // DC.
    if (firstColumn >= columns.count || firstRow >= rows.count)
        return;

    MemoryDc memory;
    if (!memory.Create())
        return;
    SelectObjectSaver selectBitmap(memory.Get(), bitmap);
    // Monochrome bitmaps take these as their two colours.
    BkColorSaver background(dc, RGB(255, 255, 255));
    TextColorSaver text(dc, RGB(0, 0, 0));
    // The constant alpha applies to the whole image, on top of the bitmap's own alpha where it has
    // one.
    const BLENDFUNCTION blend {AC_SRC_OVER, 0, alpha, static_cast<BYTE>(entry_->HasAlpha() ? AC_SRC_ALPHA : 0)};

    for (int64_t column = firstColumn; column < columns.count; ++column) {
        const AxisPart across = GetAxisPart(horizontal, columns, column, x, width, sourceWidth);
        if (across.length <= 0 || across.sourceLength <= 0)
            continue;
        for (int64_t row = firstRow; row < rows.count; ++row) {
            const AxisPart down = GetAxisPart(vertical, rows, row, y, height, sourceHeight);
            if (down.length <= 0 || down.sourceLength <= 0)
                continue;
            const RECT target {across.start, down.start, across.start + across.length, down.start + down.length};
            // Each tile starts again at the source's own corner; just its far edges are cut.
            const RECT source {sourceX, sourceY, sourceX + across.sourceLength, sourceY + down.sourceLength};
            // A 20 x 30 source drawn nine-grid into 100 x 30 splits across but not down, as 30 is
            // not below 30, and so takes the horizontal three-part path.
            if (across.split && down.split)
                DrawImageNineGrid(dc, target, memory.Get(), source, blend);
            else if (across.split)
                DrawImageThreePartHorizontal(dc, target, memory.Get(), source, blend);
            else if (down.split)
                DrawImageThreePartVertical(dc, target, memory.Get(), source, blend);
            else
                DrawImagePart(dc, target, memory.Get(), source, blend);
        }
    }
}

void BitmapRef::DrawWhole(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, StretchMode horizontal,
    StretchMode vertical, BYTE alpha) const
{
    const SIZE size = GetSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    Draw(dc, x, y, width, height, 0, 0, size.cx, size.cy, horizontal, vertical, alpha);
}

}  // namespace tesk
