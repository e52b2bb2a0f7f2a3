/*
 * Stores, edits and converts UTF-16 text kept in one heap block behind a single pointer, with its
 * sizes in a header just before the text. Assign, Append and Prepend resolve their source with
 * ResolveCount and pass it to Splice, which shifts units in place or builds a larger block. Edits
 * that change the length finish in SetLengthUnits, which needs an existing block with enough room.
 * One string owns each block: copies allocate their own, while moves hand the pointer over and
 * null the source. Methods that add text directly through text_ first call Reserve or Resize,
 * which may replace the block and invalidate earlier pointers into it.
 */
#include "tesk/base/WideString.h"

#include "tesk/base/TextFunctions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>

namespace tesk {

namespace {

// Stands in for the text of a string without a block, so CStr always gives a readable, terminated
// pointer. It is never stored in text_ and so never reaches FreeBlock.
const wchar_t kEmptyText[1] = {L'\0'};
constexpr int32_t kMinimumCapacityUnits = 16;

// Must keep the same layout as WideString::Header: AllocateBlock writes the sizes through this
// type and GetHeader reads them back through the other. Both fields are in bytes, not units.
struct BlockHeader {
    int32_t capacity;
    int32_t length;
};
static_assert(sizeof(BlockHeader) == 8, "two 32-bit words before the text");

// Largest text (in units) whose capacity in bytes, header and terminator still fit an int32.
constexpr int32_t kMaxUnits =
    static_cast<int32_t>((INT32_MAX - sizeof(BlockHeader) - sizeof(wchar_t)) / sizeof(wchar_t));

// Returns the address of the text, not of the allocation, so only FreeBlock can release it. The
// extra unit for the terminator is allocated but left out of the stored capacity: 16 units take 8
// + 17 * 2 = 42 bytes and record a capacity of 32.
wchar_t* AllocateBlock(int32_t capacityUnits)
{
    const size_t bytes = sizeof(BlockHeader) + (static_cast<size_t>(capacityUnits) + 1) * sizeof(wchar_t);
    auto* header = static_cast<BlockHeader*>(std::malloc(bytes));
    if (!header) {
        SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    header->capacity = capacityUnits * static_cast<int32_t>(sizeof(wchar_t));
    header->length = 0;
    auto* text = reinterpret_cast<wchar_t*>(header + 1);
    text[0] = L'\0';
    return text;
}

// Steps back over the header to the address malloc returned. Null is accepted because an empty
// string may have no block.
void FreeBlock(wchar_t* text)
{
    if (text)
        std::free(reinterpret_cast<BlockHeader*>(text) - 1);
}

// Resolves the (text, count) convention: -1 runs to the terminator, null is empty.
bool ResolveCount(const wchar_t* text, int32_t& count)
{
    if (count < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A null source overrides whatever count came with it, so Splice never copies from null.
    if (!text)
        count = 0;
    else if (count == -1) {
        // The length is compared as size_t before narrowing; a huge text would otherwise turn into
        // a wrong or negative int32 count.
        const size_t length = wcslen(text);
        if (length > static_cast<size_t>(kMaxUnits)) {
            SetLastError(ERROR_OUTOFMEMORY);
            return false;
        }
        count = static_cast<int32_t>(length);
    }
    return true;
}

}  // namespace

// ---- construction and basics ------------------------------------------------

WideString::WideString(const wchar_t* text, int32_t count)
{
    Assign(text, count);
}

// Copies by stored length rather than up to a terminator, so units after an embedded null survive
// the copy.
WideString::WideString(const WideString& other)
{
    Assign(other.CStr(), other.GetLength());
}

WideString::WideString(const WideString& other, int32_t count)
{
    Assign(other.CStr(), count);
}

// Takes the block without allocating. The source must be nulled, or both destructors would free
// the same block.
WideString::WideString(WideString&& other) noexcept : text_(other.text_)
{
    other.text_ = nullptr;
}

WideString& WideString::operator=(const WideString& other)
{
    if (this != &other)
        Assign(other.CStr(), other.GetLength());
    return *this;
}

WideString& WideString::operator=(WideString&& other) noexcept
{
    if (this != &other)
        other.MoveTo(*this);
    return *this;
}

WideString::~WideString()
{
    FreeBlock(text_);
}

WideString WideString::ConstructFromResource(UINT id)
{
    WideString string;
    string.LoadFrameworkString(id);
    return string;
}

// Uses placement new, so the caller keeps ownership of the storage and has to run the destructor
// itself to release any text the string acquires.
WideString* WideString::ConstructAt(void* address)
{
    return address ? new (address) WideString() : nullptr;
}

WideString::Header* WideString::GetHeader() const
{
    return text_ ? reinterpret_cast<Header*>(text_) - 1 : nullptr;
}

const wchar_t* WideString::CStr() const
{
    return text_ ? text_ : kEmptyText;
}

int32_t WideString::GetLength() const
{
    return text_ ? GetHeader()->length / static_cast<int32_t>(sizeof(wchar_t)) : 0;
}

int32_t WideString::GetCapacity() const
{
    return text_ ? GetHeader()->capacity / static_cast<int32_t>(sizeof(wchar_t)) : 0;
}

// Requires a block and units no larger than its capacity, since neither is checked here. Shrinking
// only moves the terminator; the block keeps its size for later edits.
void WideString::SetLengthUnits(int32_t units)
{
    GetHeader()->length = units * static_cast<int32_t>(sizeof(wchar_t));
    text_[units] = L'\0';
}

// Guarantees room for units in total, not for that many more. The existing text is preserved, and
// on failure the old block stays in place.
bool WideString::Reserve(int32_t units)
{
    if (units < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const int32_t capacity = GetCapacity();
    if (units <= capacity)
        return true;
    if (units > kMaxUnits) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }
    // Doubling keeps repeated appends cheap, with 16 units as the floor. From no block a request
    // for 5 gives 16; from 16 a request for 17 gives 32, and one for 50 gives exactly 50. The sum
    // is done in 64 bits because twice a large capacity exceeds an int32, and is then capped at
    // kMaxUnits.
    const int64_t grown = std::max<int64_t>({2 * static_cast<int64_t>(capacity), units, kMinimumCapacityUnits});
    wchar_t* text = AllocateBlock(static_cast<int32_t>(std::min<int64_t>(grown, kMaxUnits)));
    if (!text)
        return false;
    const int32_t length = GetLength();
    if (length > 0)
        std::memcpy(text, text_, length * sizeof(wchar_t));
    FreeBlock(text_);
    text_ = text;
    // A new block starts with length 0, and the copy above leaves out the terminator, so both are
    // restored here.
    SetLengthUnits(length);
    return true;
}

void WideString::Free()
{
    FreeBlock(text_);
    text_ = nullptr;
}

// Keeps the block for reuse, unlike Free, which releases it.
void WideString::Clear()
{
    if (text_)
        SetLengthUnits(0);
}

void WideString::MoveTo(WideString& other)
{
    // Without this check a move onto itself would free the block and then keep the dangling
    // pointer.
    if (&other == this)
        return;
    other.Free();
    other.text_ = text_;
    text_ = nullptr;
}

bool WideString::PointsInto(const wchar_t* pointer) const
{
    if (!text_ || !pointer)
        return false;
    // Compare as integers: the pointers may belong to unrelated blocks.
    const auto p = reinterpret_cast<uintptr_t>(pointer);
    const auto begin = reinterpret_cast<uintptr_t>(text_);
    // The upper bound follows the current length, not the capacity: with 3 units the accepted byte
    // offsets run from 0 to 6, and spare room behind the terminator does not count.
    return p >= begin && p <= begin + GetLength() * sizeof(wchar_t);
}

bool WideString::Resize(int32_t units)
{
    // Zero or less keeps any existing block but does not create one, so text_ may still be null
    // after success.
    if (units <= 0) {
        Clear();
        return true;
    }
    if (!Reserve(units))
        return false;
    const int32_t length = GetLength();
    // Spare room may hold stale or uninitialised units. Zeroing them means a caller that writes
    // less than it asked for still leaves a terminated text.
    if (units > length)
        std::wmemset(text_ + length, L'\0', units - length);
    SetLengthUnits(units);
    return true;
}

// ---- assigning and editing --------------------------------------------------

bool WideString::Splice(int32_t position, int32_t removed, const wchar_t* source, int32_t count)
{
    // Callers keep position and removed within the current length, as nothing here checks them.
    // Assign removes everything at 0, Append removes nothing at the end, and Prepend removes
    // nothing at 0.
    const int32_t length = GetLength();
    const int64_t newLength = static_cast<int64_t>(length) - removed + count;
    if (newLength > kMaxUnits) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }
    // Putting nothing into a string without a block must stop here, because SetLengthUnits would
    // write through a null header.
    if (!text_ && newLength == 0)
        return true;
    const int32_t capacity = GetCapacity();
    const int32_t tail = length - position - removed;
    const bool aliased = count > 0 && PointsInto(source);
    if (newLength > capacity || aliased) {
        // Build in a fresh block so a source inside our own text stays readable
        // until the copy is done; on failure the old text is untouched.
        int64_t newCapacity = capacity;
        // An aliased edit that already fits keeps the current capacity; only real growth doubles
        // it.
        if (newLength > capacity)
            newCapacity = std::max<int64_t>({2 * static_cast<int64_t>(capacity), newLength, kMinimumCapacityUnits});
        wchar_t* text = AllocateBlock(static_cast<int32_t>(std::min<int64_t>(newCapacity, kMaxUnits)));
        if (!text)
            return false;
        if (position > 0)
            std::memcpy(text, text_, position * sizeof(wchar_t));
        if (count > 0)
            std::memcpy(text + position, source, count * sizeof(wchar_t));
        if (tail > 0)
            std::memcpy(text + position + count, text_ + position + removed, tail * sizeof(wchar_t));
        // The old block goes only after all three pieces are copied, since source may point into
        // it.
        FreeBlock(text_);
        text_ = text;
    } else {
        // The tail moves before the new units are written, or a longer insertion would overwrite
        // it. Replacing 1 unit of "abc" at position 1 by 2 moves "c" from index 2 to 3 first. The
        // ranges can overlap, hence memmove.
        if (tail > 0 && removed != count)
            std::memmove(text_ + position + count, text_ + position + removed, tail * sizeof(wchar_t));
        if (count > 0)
            std::memcpy(text_ + position, source, count * sizeof(wchar_t));
    }
    SetLengthUnits(static_cast<int32_t>(newLength));
    return true;
}

bool WideString::Assign(const wchar_t* text, int32_t count)
{
    return ResolveCount(text, count) && Splice(0, GetLength(), text, count);
}

bool WideString::Append(const wchar_t* text, int32_t count)
{
    return ResolveCount(text, count) && Splice(GetLength(), 0, text, count);
}

bool WideString::Prepend(const wchar_t* text, int32_t count)
{
    return ResolveCount(text, count) && Splice(0, 0, text, count);
}

bool WideString::AppendRepeated(wchar_t unit, int32_t count)
{
    return InsertRepeated(false, unit, count);
}

bool WideString::PrependRepeated(wchar_t unit, int32_t count)
{
    return InsertRepeated(true, unit, count);
}

bool WideString::InsertRepeated(bool atStart, wchar_t unit, int32_t count)
{
    // A null unit is refused because it would end the text early for anyone reading it through
    // CStr.
    if (unit == L'\0' || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (count == 0)
        return true;
    const int32_t length = GetLength();
    if (static_cast<int64_t>(length) + count > kMaxUnits) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }
    // After this text_ is not null, as count is at least 1 here, so the writes below need no
    // further check.
    if (!Reserve(length + count))
        return false;
    if (atStart) {
        std::wmemmove(text_ + count, text_, length);
        std::wmemset(text_, unit, count);
    } else {
        std::wmemset(text_ + length, unit, count);
    }
    SetLengthUnits(length + count);
    return true;
}

void WideString::Truncate(int32_t units)
{
    if (units >= 0 && units < GetLength())
        SetLengthUnits(units);
}

void WideString::RemoveTail(int32_t units)
{
    const int32_t length = GetLength();
    // The length test also covers a string without a block, for which SetLengthUnits must not run.
    if (units <= 0 || length == 0)
        return;
    SetLengthUnits(units >= length ? 0 : length - units);
}

void WideString::RemoveHead(int32_t units)
{
    const int32_t length = GetLength();
    if (units <= 0 || length == 0)
        return;
    if (units >= length) {
        SetLengthUnits(0);
        return;
    }
    std::wmemmove(text_, text_ + units, length - units);
    SetLengthUnits(length - units);
}

void WideString::TrimLeft()
{
    const int32_t length = GetLength();
    int32_t spaces = 0;
    while (spaces < length && CharIsSpace(text_[spaces]))
        ++spaces;
    RemoveHead(spaces);
}

void WideString::TrimRight()
{
    int32_t length = GetLength();
    const int32_t original = length;
    while (length > 0 && CharIsSpace(text_[length - 1]))
        --length;
    if (length != original)
        SetLengthUnits(length);
}

void WideString::Trim()
{
    // Trimming the right end first leaves fewer units for TrimLeft to shift; a text of nothing but
    // spaces is already empty by then.
    TrimRight();
    TrimLeft();
}

void WideString::MakeLower()
{
    // The CRT call stops at the first null unit, so text after an embedded null keeps its case.
    if (GetLength() > 0)
        _wcslwr(text_);
}

void WideString::MakeUpper()
{
    if (GetLength() > 0)
        _wcsupr(text_);
}

// Compacts in place in one pass. kept never passes i, so no unit is overwritten before it has been
// tested: removing "-" from "a-b-c" writes indexes 0, 1 and 2 and ends with length 3. Without a
// block the loop does not run and the lengths match, so text_ is not touched.
void WideString::RemoveIf(bool (*predicate)(wchar_t unit, wchar_t key), wchar_t key)
{
    const int32_t length = GetLength();
    int32_t kept = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (!predicate(text_[i], key))
            text_[kept++] = text_[i];
    }
    if (kept != length)
        SetLengthUnits(kept);
}

void WideString::RemoveChar(wchar_t unit)
{
    RemoveIf([](wchar_t c, wchar_t key) { return c == key; }, unit);
}

void WideString::ReplaceChar(wchar_t unit, wchar_t replacement)
{
    // Writing a null unit would cut the text short, so a null replacement deletes the matches
    // instead.
    if (replacement == L'\0') {
        RemoveChar(unit);
        return;
    }
    const int32_t length = GetLength();
    for (int32_t i = 0; i < length; ++i) {
        if (text_[i] == unit)
            text_[i] = replacement;
    }
}

void WideString::KeepLatin1()
{
    RemoveIf([](wchar_t c, wchar_t) { return !CharIsLatin1(c); }, 0);
}

void WideString::KeepAscii()
{
    RemoveIf([](wchar_t c, wchar_t) { return !CharIsAscii(c); }, 0);
}

bool WideString::StripMnemonics()
{
    // One pass with a separate write index: "Save && E&xit&" becomes "Save & Exit".
    const int32_t length = GetLength();
    int32_t out = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text_[i] == L'&') {
            ++i;  // keep what follows, so "&&" leaves one "&"; a trailing "&" goes
            if (i == length)
                break;
        }
        text_[out++] = text_[i];
    }
    if (out != length)
        SetLengthUnits(out);
    return true;
}

bool WideString::Replace(const wchar_t* search, const wchar_t* replacement)
{
    const int32_t length = GetLength();
    if (length == 0 || StrIsEmpty(search))
        return true;
    const int32_t searchLength = StrLength(search);
    const int32_t replacementLength = StrLength(replacement);

    // Counting first gives the exact final size. The search resumes behind each match, so matches
    // do not overlap: "aaa" holds "aa" once.
    int32_t occurrences = 0;
    for (int32_t at = 0, found; (found = StrFind(text_ + at, search)) >= 0; at += found + searchLength)
        ++occurrences;
    if (occurrences == 0)
        return true;

    // For "aXbX" with "X" replaced by "--" this is 4 + (2 - 1) * 2 = 6. The product is 64-bit, as
    // many matches of a long replacement can exceed an int32.
    const int64_t newLength = length + static_cast<int64_t>(replacementLength - searchLength) * occurrences;
    if (newLength > kMaxUnits) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }
    // The result is built separately, so a search or replacement text that lies
    // inside this string stays readable until the swap. Its block grows as any
    // other edit of this string would, so later appends stay amortised.
    const int32_t capacity = GetCapacity();
    const int64_t target =
        newLength > capacity ? std::max<int64_t>(2 * static_cast<int64_t>(capacity), newLength) : capacity;
    WideString result;
    if (!result.Reserve(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(target, 1), kMaxUnits))))
        return false;
    // The results of the Splice calls are ignored because the reserved block already holds the
    // whole new text, so none of them has to allocate.
    int32_t at = 0;
    for (int32_t found; (found = StrFind(text_ + at, search)) >= 0; at += found + searchLength) {
        result.Splice(result.GetLength(), 0, text_ + at, found);
        result.Splice(result.GetLength(), 0, replacement, replacementLength);
    }
    result.Splice(result.GetLength(), 0, text_ + at, length - at);
    result.MoveTo(*this);
    return true;
}

// ---- conversions ------------------------------------------------------------

bool WideString::AssignFromCodePage(UINT codePage, const char* bytes, int32_t count)
{
    Clear();
    if (!bytes)
        return true;
    if (count < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The length is measured here because MultiByteToWideChar, given -1, would count the
    // terminator as part of the text.
    if (count == -1) {
        const size_t length = std::strlen(bytes);
        if (length > static_cast<size_t>(INT32_MAX)) {
            SetLastError(ERROR_OUTOFMEMORY);
            return false;
        }
        count = static_cast<int32_t>(length);
    }
    // MultiByteToWideChar treats a count of 0 as an error, while here it means empty text.
    if (count == 0)
        return true;
    // The first call only measures, the second converts. Units differ from bytes: the two UTF-8
    // bytes C3 A9 give one unit. With flags of 0, invalid sequences do not make the call fail.
    const int units = MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
    if (units <= 0 || !Resize(units))
        return false;
    const int converted = MultiByteToWideChar(codePage, 0, bytes, count, text_, units);
    if (converted <= 0) {
        Clear();
        return false;
    }
    SetLengthUnits(std::min(converted, units));
    return true;
}

bool WideString::AssignFromAnsi(const char* bytes, int32_t count)
{
    return AssignFromCodePage(CP_ACP, bytes, count);
}

bool WideString::AssignFromUtf8(const char* bytes, int32_t count)
{
    return AssignFromCodePage(CP_UTF8, bytes, count);
}

// ---- tokens -----------------------------------------------------------------

bool WideString::ReadToken(const wchar_t*& cursor, wchar_t separator)
{
    const wchar_t* start = StrSkipSpaces(cursor);
    if (StrIsEmpty(start)) {
        // This error marks the normal end of the walk, distinct from ERROR_INVALID_PARAMETER for a
        // malformed list.
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    const wchar_t* end;
    const wchar_t* next;
    if (separator == L'\0') {
        end = StrFindSpace(start);
        next = StrSkipSpaces(end);
    } else {
        // A separator where a token should start means an empty token, which is refused. For
        // "a,,b" the first call yields "a" and leaves the cursor at ",b", where the second one
        // fails.
        if (*start == separator) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        const wchar_t* stop = start;
        while (*stop != L'\0' && *stop != separator)
            ++stop;
        // Spaces before the separator are dropped but inner ones stay: " a b , c" gives "a b" and
        // moves the cursor to "c".
        end = stop;
        while (end > start && CharIsSpace(end[-1]))
            --end;
        next = stop;
        if (*stop == separator) {
            next = StrSkipSpaces(stop + 1);
            // A list may not end in a separator, so "a," fails already on this call, before "a" is
            // assigned.
            if (*next == L'\0') {
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
        }
    }
    // Reading from our own text replaces the block the cursor points into:
    // end the walk rather than leave the cursor dangling.
    const bool aliased = PointsInto(start);
    if (!Assign(start, static_cast<int32_t>(end - start)))
        return false;
    cursor = aliased ? nullptr : next;
    return true;
}

// ---- WideStringBuffer -------------------------------------------------------

WideStringBuffer::WideStringBuffer(WideString& string, int32_t units) : string_(&string), text_(nullptr)
{
    // text_ stays null here and also when Resize fails, so callers test Get() before writing. The
    // pointer is good only until the string changes its block.
    if (units < 1) {
        string.Clear();
        return;
    }
    if (string.Resize(units))
        text_ = string.text_;
}

void WideStringBuffer::SetLength(int32_t units)
{
    // Can only shorten: the constructor has set the full length, so the caller passes the number
    // of units it really wrote.
    if (text_ && units >= 0 && units < string_->GetLength())
        string_->SetLengthUnits(units);
}

}  // namespace tesk
