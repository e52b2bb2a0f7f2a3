// WideString members that format numbers, dates and byte counts, with the locale's rules where they apply.
#include "tesk/base/WideString.h"

#include "tesk/base/TextFunctions.h"
#include "win32/UniqueHandle.h"

#include <climits>
#include <cstdarg>
#include <cwchar>

namespace tesk {

namespace {

// Plain decimal text of a signed value, INT32_MIN included.
void DecimalText(int64_t value, wchar_t (&buffer)[24])
{
    // Digits come out lowest first and are then copied in reverse: -305 collects 5, 0, 3 and
    // becomes "-305". A 64-bit value has at most 20 digits, so 24 units also hold the sign and
    // terminator.
    wchar_t digits[24];
    int n = 0;
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    // The body runs once even for 0, which therefore gives "0" and not an empty text.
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
    // The size of 5 includes the terminator, so at most four units of separator fit; a longer one
    // makes the call fail and the caller uses its fallback.
    return GetLocaleInfoW(locale, type, buffer, 5) > 0;
}

}  // namespace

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
    // FormatMessageW advances the list it is given, so it gets a copy and the caller's list stays
    // at its first argument.
    va_list copy;
    va_copy(copy, arguments);
    wchar_t* produced = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the output and stores its address
    // in produced, which is why a pointer to a pointer is cast here. As the result is built apart
    // from this string, the format and the inserted texts may lie inside it.
    const DWORD units = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
        reinterpret_cast<wchar_t*>(&produced), 0, &copy);
    va_end(copy);
    if (units == 0 || !produced) {
        const DWORD error = GetLastError();
        Clear();
        SetLastError(error);
        return false;
    }
    // Owns the system's buffer from here on, so it is released whether or not Assign succeeds.
    const win32::UniqueLocalMemory buffer(produced);
    const bool ok = Assign(produced, static_cast<int32_t>(units));
    if (!ok)
        Clear();
    return ok;
}

bool WideString::AppendFormat(const wchar_t* format, ...)
{
    // Formatting into a temporary leaves this string unchanged when either the formatting or the
    // append fails.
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
    // Ungrouped output ignores the locale altogether.
    if (!grouped)
        return Assign(plain);

    NUMBERFMTW numberFormat = {};
    numberFormat.NumDigits = 0;
    // With no fraction digits the leading-zero setting only decides whether 0
    // itself is written; Wine drops it when the setting is 0, Windows does not.
    numberFormat.LeadingZero = 1;
    wchar_t grouping[16];
    bool groupingOk = false;
    // A failed read and a grouping text that does not parse both leave groupingOk false and share
    // one fallback.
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
    // The structure stores only these pointers, so both arrays must live until the second
    // GetNumberFormatW call.
    numberFormat.lpDecimalSep = decimal;
    numberFormat.lpThousandSep = thousand;
    DWORD negativeOrder = 1;
    // LOCALE_RETURN_NUMBER writes a binary DWORD instead of text, yet the size is still given in
    // wchar_t units, here 2.
    if (GetLocaleInfoW(locale, LOCALE_INEGNUMBER | LOCALE_RETURN_NUMBER, reinterpret_cast<wchar_t*>(&negativeOrder),
            sizeof(negativeOrder) / sizeof(wchar_t)) == 0)
        negativeOrder = 1;
    numberFormat.NegativeOrder = negativeOrder;

    // The measured size includes the terminator, so "1,234,567" reports 10 and the string is
    // resized to 9. The tenth unit written below lands in the terminator slot that each block has
    // beyond its capacity.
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
    // MoveTo passes the block on without moving the text, so format stays valid until keep is
    // destroyed on return.
    if (PointsInto(format))
        MoveTo(keep);
    Clear();
    SYSTEMTIME now;
    // The current time is read once, so the measuring call and the writing call format the same
    // moment and agree on the size.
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
    // Only a terminator was produced; the string is already clear, and this counts as success.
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
    // These limits also ensure that each field fits the fixed number of digits written for it
    // below.
    if (time.wYear < 1601 || time.wYear > 9999 || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 ||
        time.wDay > 31 || time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    // The layout "2024-03-05T07:08:09" takes 19 units. Resize also sets the terminator, which
    // WriteDecimalDigits does not write.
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

// Appends to the current text, so the caller clears it first and has to discard a partial result
// on failure. The pattern must not lie in this string, because appending can replace the block.
bool WideString::ExpandByteTemplate(const wchar_t* pattern, const WideString& number)
{
    for (const wchar_t* p = pattern; *p != L'\0'; ++p) {
        bool ok;
        // Pairs are matched first, from the left: with the number 5, "## #" gives "# 5" and "###"
        // gives "#5".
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
    // One move is enough for all four templates, since any that point into this string share its
    // block.
    if (PointsInto(bytesTemplate) || PointsInto(kbTemplate) || PointsInto(mbTemplate) || PointsInto(gbTemplate))
        MoveTo(keep);
    Clear();

    constexpr uint64_t kKilo = 1024;
    constexpr uint64_t kMega = kKilo * 1024;
    constexpr uint64_t kGiga = kMega * 1024;
    WideString number;
    const wchar_t* pattern;
    bool ok;
    // Each unit starts exactly at its own size: 1023 is still bytes, 1024 becomes "1 KB" and
    // 1048576 becomes "1 MB". The cast to int32 loses nothing because the count is below 1024
    // here.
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

// Keeps about three significant digits: two decimals below 10, one below 100 and none from there
// on. The fraction is cut off, not rounded, so 102399 / 1024 gives 99.9 with the "." separator. On
// failure out may already hold the whole part.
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
    // For 1536 / 1024 the rest is 512, and 512 * 100 / 1024 gives 50.
    const uint64_t fraction = rest > UINT64_MAX / scale ? rest / (unit / scale) : rest * scale / unit;
    // A fraction that comes to zero is dropped with its separator: 1029 / 1024 leaves 500 / 1024 =
    // 0 and shows as "1".
    if (fraction == 0)
        return true;
    wchar_t decimal[5];
    // Without a readable separator the whole part alone is still accepted as the result.
    if (!ReadLocaleText(locale, LOCALE_SDECIMAL, decimal))
        return true;
    WideString fractionText;
    // Two-digit fractions are padded with a zero: 1035 / 1024 has the fraction 1 and must read
    // "1.01", not "1.1".
    if (!fractionText.Format(whole < 10 ? L"%1!.2u!" : L"%1!u!", static_cast<unsigned>(fraction)))
        return false;
    return out.Append(decimal) && out.Append(fractionText);
}

UINT ParseLocaleGrouping(const wchar_t* grouping, bool& ok)
{
    // Every early return leaves ok false with 0. An empty text also yields 0 but with ok true, so
    // callers have to test ok.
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
        // Leaves room for the multiplication and a digit of up to 9, so the next step cannot wrap.
        if (number > (UINT_MAX - 9) / 10)
            return 0;
        number = number * 10 + (*p - L'0');
    }
    // Zeros were skipped above, so the ending decides the last digit: "3;0" stays 3 and "3;2;0"
    // stays 32, while "3" becomes 30.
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
    // Fills from the right, so 7 in two digits gives "07". Higher digits that do not fit are
    // dropped: 12345 in four digits gives "2345".
    for (int i = count - 1; i >= 0; --i) {
        buffer[i] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
}

}  // namespace tesk
