#include "tesk/base/WideString.h"

#include "tesk/base/RegistryKey.h"
#include "tesk/base/TeskApplication.h"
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

const wchar_t kEmptyText[1] = {L'\0'};
constexpr int32_t kMinimumCapacityUnits = 16;

struct BlockHeader {
    int32_t capacity;
    int32_t length;
};
static_assert(sizeof(BlockHeader) == 8, "two 32-bit words before the text");

// Largest text (in units) whose capacity in bytes, header and terminator still fit an int32.
constexpr int32_t kMaxUnits =
    static_cast<int32_t>((INT32_MAX - sizeof(BlockHeader) - sizeof(wchar_t)) / sizeof(wchar_t));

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
    if (!text)
        count = 0;
    else if (count == -1) {
        const size_t length = wcslen(text);
        if (length > static_cast<size_t>(kMaxUnits)) {
            SetLastError(ERROR_OUTOFMEMORY);
            return false;
        }
        count = static_cast<int32_t>(length);
    }
    return true;
}

// Plain decimal text of a signed value, INT32_MIN included.
void DecimalText(int64_t value, wchar_t (&buffer)[24])
{
    wchar_t digits[24];
    int n = 0;
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int out = 0;
    if (value < 0)
        buffer[out++] = L'-';
    while (n > 0)
        buffer[out++] = digits[--n];
    buffer[out] = L'\0';
}

void UnsignedText(uint64_t value, wchar_t (&buffer)[24])
{
    wchar_t digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    int out = 0;
    while (n > 0)
        buffer[out++] = digits[--n];
    buffer[out] = L'\0';
}

// Reads a short locale text (separators); false when it cannot be read.
bool ReadLocaleText(LCID locale, LCTYPE type, wchar_t (&buffer)[5])
{
    return GetLocaleInfoW(locale, type, buffer, 5) > 0;
}

class ClipboardSession {
public:
    explicit ClipboardSession(HWND window) : open_(OpenClipboard(window) != FALSE) {}
    ~ClipboardSession()
    {
        if (open_)
            CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    ~GlobalLockGuard()
    {
        if (data_)
            GlobalUnlock(memory_);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    void* Get() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

}  // namespace

// ---- construction and basics ------------------------------------------------

WideString::WideString(const wchar_t* text, int32_t count)
{
    Assign(text, count);
}

WideString::WideString(const WideString& other)
{
    Assign(other.CStr(), other.GetLength());
}

WideString::WideString(const WideString& other, int32_t count)
{
    Assign(other.CStr(), count);
}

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

void WideString::SetLengthUnits(int32_t units)
{
    GetHeader()->length = units * static_cast<int32_t>(sizeof(wchar_t));
    text_[units] = L'\0';
}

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
    const int64_t grown = std::max<int64_t>({2 * static_cast<int64_t>(capacity), units, kMinimumCapacityUnits});
    wchar_t* text = AllocateBlock(static_cast<int32_t>(std::min<int64_t>(grown, kMaxUnits)));
    if (!text)
        return false;
    const int32_t length = GetLength();
    if (length > 0)
        std::memcpy(text, text_, length * sizeof(wchar_t));
    FreeBlock(text_);
    text_ = text;
    SetLengthUnits(length);
    return true;
}

void WideString::Free()
{
    FreeBlock(text_);
    text_ = nullptr;
}

void WideString::Clear()
{
    if (text_)
        SetLengthUnits(0);
}

void WideString::MoveTo(WideString& other)
{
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
    return p >= begin && p <= begin + GetLength() * sizeof(wchar_t);
}

bool WideString::Resize(int32_t units)
{
    if (units <= 0) {
        Clear();
        return true;
    }
    if (!Reserve(units))
        return false;
    const int32_t length = GetLength();
    if (units > length)
        std::wmemset(text_ + length, L'\0', units - length);
    SetLengthUnits(units);
    return true;
}

// ---- assigning and editing --------------------------------------------------

bool WideString::Splice(int32_t position, int32_t removed, const wchar_t* source, int32_t count)
{
    const int32_t length = GetLength();
    const int64_t newLength = static_cast<int64_t>(length) - removed + count;
    if (newLength > kMaxUnits) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }
    if (!text_ && newLength == 0)
        return true;
    const int32_t capacity = GetCapacity();
    const int32_t tail = length - position - removed;
    const bool aliased = count > 0 && PointsInto(source);
    if (newLength > capacity || aliased) {
        // Build in a fresh block so a source inside our own text stays readable
        // until the copy is done; on failure the old text is untouched.
        int64_t newCapacity = capacity;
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
        FreeBlock(text_);
        text_ = text;
    } else {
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
    TrimRight();
    TrimLeft();
}

void WideString::MakeLower()
{
    if (GetLength() > 0)
        _wcslwr(text_);
}

void WideString::MakeUpper()
{
    if (GetLength() > 0)
        _wcsupr(text_);
}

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

    int32_t occurrences = 0;
    for (int32_t at = 0, found; (found = StrFind(text_ + at, search)) >= 0; at += found + searchLength)
        ++occurrences;
    if (occurrences == 0)
        return true;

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
    if (count == -1) {
        const size_t length = std::strlen(bytes);
        if (length > static_cast<size_t>(INT32_MAX)) {
            SetLastError(ERROR_OUTOFMEMORY);
            return false;
        }
        count = static_cast<int32_t>(length);
    }
    if (count == 0)
        return true;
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

// ---- formatting -------------------------------------------------------------

bool WideString::Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool ok = FormatV(format, arguments);
    va_end(arguments);
    return ok;
}

bool WideString::FormatV(const wchar_t* format, va_list arguments)
{
    if (StrIsEmpty(format)) {
        Clear();
        return true;
    }
    va_list copy;
    va_copy(copy, arguments);
    wchar_t* produced = nullptr;
    const DWORD units = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
        reinterpret_cast<wchar_t*>(&produced), 0, &copy);
    va_end(copy);
    if (units == 0 || !produced) {
        const DWORD error = GetLastError();
        Clear();
        SetLastError(error);
        return false;
    }
    const bool ok = Assign(produced, static_cast<int32_t>(units));
    LocalFree(produced);
    if (!ok)
        Clear();
    return ok;
}

bool WideString::AppendFormat(const wchar_t* format, ...)
{
    WideString formatted;
    va_list arguments;
    va_start(arguments, format);
    const bool ok = formatted.FormatV(format, arguments);
    va_end(arguments);
    return ok && Append(formatted);
}

bool WideString::FormatInteger(bool grouped, LCID locale, int32_t value)
{
    wchar_t plain[24];
    DecimalText(value, plain);
    if (!grouped)
        return Assign(plain);

    NUMBERFMTW numberFormat = {};
    numberFormat.NumDigits = 0;
    // With no fraction digits the leading-zero setting only decides whether 0
    // itself is written; Wine drops it when the setting is 0, Windows does not.
    numberFormat.LeadingZero = 1;
    wchar_t grouping[16];
    bool groupingOk = false;
    if (GetLocaleInfoW(locale, LOCALE_SGROUPING, grouping, 16) > 0)
        numberFormat.Grouping = ParseLocaleGrouping(grouping, groupingOk);
    if (!groupingOk)
        numberFormat.Grouping = 30;
    wchar_t decimal[5];
    if (!ReadLocaleText(locale, LOCALE_SDECIMAL, decimal))
        StrCopyBounded(decimal, L".", 5);
    wchar_t thousand[5];
    if (!ReadLocaleText(locale, LOCALE_STHOUSAND, thousand))
        StrCopyBounded(thousand, L",", 5);
    numberFormat.lpDecimalSep = decimal;
    numberFormat.lpThousandSep = thousand;
    DWORD negativeOrder = 1;
    if (GetLocaleInfoW(locale, LOCALE_INEGNUMBER | LOCALE_RETURN_NUMBER, reinterpret_cast<wchar_t*>(&negativeOrder),
            sizeof(negativeOrder) / sizeof(wchar_t)) == 0)
        negativeOrder = 1;
    numberFormat.NegativeOrder = negativeOrder;

    const int size = GetNumberFormatW(locale, 0, plain, &numberFormat, nullptr, 0);
    if (size <= 0) {
        const DWORD error = GetLastError();
        Clear();
        SetLastError(error);
        return false;
    }
    if (size == 1) {
        Clear();
        return true;
    }
    if (!Resize(size - 1))
        return false;
    if (GetNumberFormatW(locale, 0, plain, &numberFormat, text_, size) != size) {
        Clear();
        return false;
    }
    return true;
}

bool WideString::DateOrTime(bool date, LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format)
{
    // A format taken from this string must outlive the clear below.
    WideString keep;
    if (PointsInto(format))
        MoveTo(keep);
    Clear();
    SYSTEMTIME now;
    if (!time) {
        GetLocalTime(&now);
        time = &now;
    }
    auto call = [&](wchar_t* buffer, int size) {
        return date ? GetDateFormatW(locale, flags, time, format, buffer, size)
                    : GetTimeFormatW(locale, flags, time, format, buffer, size);
    };
    const int size = call(nullptr, 0);
    if (size <= 0)
        return false;
    if (size == 1)
        return true;
    if (!Resize(size - 1))
        return false;
    if (call(text_, size) != size) {
        Clear();
        return false;
    }
    return true;
}

bool WideString::FormatTime(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format)
{
    return DateOrTime(false, locale, flags, time, format);
}

bool WideString::FormatDate(LCID locale, DWORD flags, const SYSTEMTIME* time, const wchar_t* format)
{
    return DateOrTime(true, locale, flags, time, format);
}

bool WideString::FormatIsoDateTime(const SYSTEMTIME& time)
{
    Clear();
    if (time.wYear < 1601 || time.wYear > 9999 || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 ||
        time.wDay > 31 || time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    if (!Resize(19))
        return false;
    WriteDecimalDigits(4, text_, time.wYear);
    text_[4] = L'-';
    WriteDecimalDigits(2, text_ + 5, time.wMonth);
    text_[7] = L'-';
    WriteDecimalDigits(2, text_ + 8, time.wDay);
    text_[10] = L'T';
    WriteDecimalDigits(2, text_ + 11, time.wHour);
    text_[13] = L':';
    WriteDecimalDigits(2, text_ + 14, time.wMinute);
    text_[16] = L':';
    WriteDecimalDigits(2, text_ + 17, time.wSecond);
    return true;
}

bool WideString::ExpandByteTemplate(const wchar_t* pattern, const WideString& number)
{
    for (const wchar_t* p = pattern; *p != L'\0'; ++p) {
        bool ok;
        if (*p == L'#' && p[1] == L'#') {
            ok = Append(p, 1);
            ++p;
        } else if (*p == L'#') {
            ok = Append(number);
        } else {
            ok = Append(p, 1);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool WideString::FormatByteCount(LCID locale, uint64_t count, const wchar_t* bytesTemplate, const wchar_t* kbTemplate,
    const wchar_t* mbTemplate, const wchar_t* gbTemplate)
{
    WideString keep;
    if (PointsInto(bytesTemplate) || PointsInto(kbTemplate) || PointsInto(mbTemplate) || PointsInto(gbTemplate))
        MoveTo(keep);
    Clear();

    constexpr uint64_t kKilo = 1024;
    constexpr uint64_t kMega = kKilo * 1024;
    constexpr uint64_t kGiga = kMega * 1024;
    WideString number;
    const wchar_t* pattern;
    bool ok;
    if (count < kKilo) {
        ok = number.FormatInteger(true, locale, static_cast<int32_t>(count));
        pattern = StrIsEmpty(bytesTemplate) ? L"# bytes" : bytesTemplate;
    } else if (count < kMega) {
        ok = FormatScaledValue(locale, count, kKilo, number);
        pattern = StrIsEmpty(kbTemplate) ? L"# KB" : kbTemplate;
    } else if (count < kGiga) {
        ok = FormatScaledValue(locale, count, kMega, number);
        pattern = StrIsEmpty(mbTemplate) ? L"# MB" : mbTemplate;
    } else {
        ok = FormatScaledValue(locale, count, kGiga, number);
        pattern = StrIsEmpty(gbTemplate) ? L"# GB" : gbTemplate;
    }
    if (!ok || !ExpandByteTemplate(pattern, number)) {
        const DWORD error = GetLastError();
        Clear();
        SetLastError(error);
        return false;
    }
    return true;
}

bool FormatScaledValue(LCID locale, uint64_t value, uint64_t unit, WideString& out)
{
    if (unit == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const uint64_t whole = value / unit;
    const uint64_t rest = value % unit;
    wchar_t wholeText[24];
    UnsignedText(whole, wholeText);
    if (!out.Assign(wholeText))
        return false;
    if (whole >= 100)
        return true;
    // rest < unit, so rest * 100 overflows only for units above 2^57.
    const uint64_t scale = whole < 10 ? 100 : 10;
    const uint64_t fraction = rest > UINT64_MAX / scale ? rest / (unit / scale) : rest * scale / unit;
    if (fraction == 0)
        return true;
    wchar_t decimal[5];
    if (!ReadLocaleText(locale, LOCALE_SDECIMAL, decimal))
        return true;
    WideString fractionText;
    if (!fractionText.Format(whole < 10 ? L"%1!.2u!" : L"%1!u!", static_cast<unsigned>(fraction)))
        return false;
    return out.Append(decimal) && out.Append(fractionText);
}

UINT ParseLocaleGrouping(const wchar_t* grouping, bool& ok)
{
    ok = false;
    if (!grouping)
        return 0;
    UINT number = 0;
    for (const wchar_t* p = grouping; *p != L'\0'; ++p) {
        if (*p == L';')
            continue;
        if (*p < L'0' || *p > L'9')
            return 0;
        if (*p == L'0')
            continue;
        if (number > (UINT_MAX - 9) / 10)
            return 0;
        number = number * 10 + (*p - L'0');
    }
    if (!StrEndsWith(grouping, L";0")) {
        if (number > UINT_MAX / 10)
            return 0;
        number *= 10;
    }
    ok = true;
    return number;
}

void WriteDecimalDigits(int count, wchar_t* buffer, uint32_t value)
{
    for (int i = count - 1; i >= 0; --i) {
        buffer[i] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
}

// ---- resources, clipboard, tokens --------------------------------------------

bool WideString::LoadStringResource(HMODULE module, UINT id, WORD language)
{
    Clear();
    if (id == 0)
        return true;
    HRSRC resource = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* block = loaded ? static_cast<const wchar_t*>(LockResource(loaded)) : nullptr;
    if (!block) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // Never read past the block, whatever the counts in it claim.
    const DWORD blockUnits = SizeofResource(module, resource) / sizeof(wchar_t);
    DWORD at = 0;
    for (UINT skip = id % 16; skip > 0; --skip) {
        if (at >= blockUnits) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return false;
        }
        at += 1 + block[at];
    }
    if (at >= blockUnits) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    const DWORD length = std::min<DWORD>(block[at], blockUnits - at - 1);
    return length == 0 || Assign(block + at + 1, static_cast<int32_t>(length));
}

bool WideString::LoadFrameworkStringEx(UINT id, WORD language)
{
    HMODULE module = TeskApplication::GetResourceModule();
    if (!module) {
        Clear();
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return LoadStringResource(module, id, language);
}

bool WideString::LoadFrameworkString(UINT id)
{
    return LoadFrameworkStringEx(id, TeskApplication::GetResourceLanguage());
}

bool WideString::AssignFromClipboard(HWND window)
{
    Clear();
    if (!window) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    UINT formats[] = {CF_UNICODETEXT, CF_TEXT};
    const int format = GetPriorityClipboardFormat(formats, 2);
    if (format <= 0)
        return true;
    ClipboardSession clipboard(window);
    if (!clipboard.IsOpen())
        return false;
    HANDLE data = GetClipboardData(static_cast<UINT>(format));
    if (!data)
        return false;
    const SIZE_T bytes = GlobalSize(data);
    GlobalLockGuard lock(data);
    if (!lock.Get())
        return false;
    const int32_t maxBytes = static_cast<int32_t>(std::min<SIZE_T>(bytes, INT32_MAX));
    if (format == CF_TEXT) {
        const auto* text = static_cast<const char*>(lock.Get());
        return AssignFromAnsi(text, AnsiStrLengthBounded(text, maxBytes));
    }
    // The global size is in bytes; reading that many units would run past the block.
    const auto* text = static_cast<const wchar_t*>(lock.Get());
    return Assign(text, StrLengthBounded(text, maxBytes / static_cast<int32_t>(sizeof(wchar_t))));
}

bool WideString::ReadRegistry(HKEY root, const wchar_t* subkey, const wchar_t* valueName)
{
    return ReadRegistryString(root, subkey, valueName, *this);
}

bool WideString::WriteRegistry(HKEY root, const wchar_t* subkey, const wchar_t* valueName) const
{
    return WriteRegistryString(root, subkey, valueName, CStr());
}

bool WideString::ReadToken(const wchar_t*& cursor, wchar_t separator)
{
    const wchar_t* start = StrSkipSpaces(cursor);
    if (StrIsEmpty(start)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    const wchar_t* end;
    const wchar_t* next;
    if (separator == L'\0') {
        end = StrFindSpace(start);
        next = StrSkipSpaces(end);
    } else {
        if (*start == separator) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        const wchar_t* stop = start;
        while (*stop != L'\0' && *stop != separator)
            ++stop;
        end = stop;
        while (end > start && CharIsSpace(end[-1]))
            --end;
        next = stop;
        if (*stop == separator) {
            next = StrSkipSpaces(stop + 1);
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
    if (units < 1) {
        string.Clear();
        return;
    }
    if (string.Resize(units))
        text_ = string.text_;
}

void WideStringBuffer::SetLength(int32_t units)
{
    if (text_ && units >= 0 && units < string_->GetLength())
        string_->SetLengthUnits(units);
}

}  // namespace tesk
