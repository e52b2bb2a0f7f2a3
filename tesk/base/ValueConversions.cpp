#include "tesk/base/ValueConversions.h"

#include "tesk/base/TextFunctions.h"
#include "win32/UniqueBstr.h"

#include <oleauto.h>

#include <climits>
#include <cstring>

namespace tesk {

namespace {

// The invariant locale: numbers read and written the same on every machine.
const LCID kInvariantLocale = 127;

}  // namespace

int HexDigitValue(wchar_t unit)
{
    if (unit >= L'0' && unit <= L'9')
        return unit - L'0';
    if (unit >= L'a' && unit <= L'f')
        return unit - L'a' + 10;
    if (unit >= L'A' && unit <= L'F')
        return unit - L'A' + 10;
    return -1;
}

int DecimalDigitValue(wchar_t unit)
{
    return unit >= L'0' && unit <= L'9' ? unit - L'0' : -1;
}

int32_t ParseIntPrefix(const wchar_t* text, int32_t& consumed, bool& ok)
{
    consumed = 0;
    ok = false;
    if (!text)
        return 0;

    if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        uint32_t pattern = 0;
        int32_t at = 2;
        int digit;
        while ((digit = HexDigitValue(text[at])) >= 0) {
            if (at - 2 == 8)
                return 0;  // a ninth digit
            pattern = (pattern << 4) | static_cast<uint32_t>(digit);
            ++at;
        }
        if (at == 2)
            return 0;
        consumed = at;
        ok = true;
        return static_cast<int32_t>(pattern);
    }

    const bool negative = text[0] == L'-';
    int32_t at = negative ? 1 : 0;
    if (DecimalDigitValue(text[at]) < 0)
        return 0;
    int64_t value = 0;
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int digit;
    while ((digit = DecimalDigitValue(text[at])) >= 0) {
        value = value * 10 + digit;
        if (value > limit)
            return 0;
        ++at;
    }
    consumed = at;
    ok = true;
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t ParseInt(const wchar_t* text, bool& ok)
{
    int32_t consumed;
    const int32_t value = ParseIntPrefix(text, consumed, ok);
    if (!ok || text[consumed] != L'\0') {
        ok = false;
        return 0;
    }
    return value;
}

int32_t ParseNonNegativeInt(const wchar_t* text, bool& ok)
{
    const int32_t value = ParseInt(text, ok);
    if (ok && value < 0) {
        ok = false;
        return 0;
    }
    return value;
}

int32_t ParsePositiveInt(const wchar_t* text, bool& ok)
{
    const int32_t value = ParseInt(text, ok);
    if (!ok || value <= 0) {
        ok = false;
        return 1;
    }
    return value;
}

int32_t ParseByte(const wchar_t* text, bool& ok)
{
    const int32_t value = ParseInt(text, ok);
    if (!ok || value < 0 || value > 255) {
        ok = false;
        return 0;
    }
    return value;
}

bool FormatInt(int32_t value, WideString& out)
{
    return out.FormatInteger(false, LOCALE_USER_DEFAULT, value);
}

float ParseFloat(const wchar_t* text, bool& ok)
{
    ok = false;
    if (!text)
        return 0.0f;
    // What VarR4FromStr does, minus thousands separators: with them the
    // invariant locale would read "1,5" as 15.
    BYTE digits[1024];
    NUMPARSE parse = {};
    parse.cDig = sizeof(digits);
    parse.dwInFlags = NUMPRS_STD & ~NUMPRS_THOUSANDS;
    // The parser only reads the text; its prototype merely lacks the const.
    if (FAILED(VarParseNumFromStr(const_cast<wchar_t*>(text), kInvariantLocale, 0, &parse, digits)))
        return 0.0f;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(VarNumFromParseNum(&parse, digits, VTBIT_R4, &value)) || V_VT(&value) != VT_R4)
        return 0.0f;
    ok = true;
    return V_R4(&value);
}

bool FormatFloat(float value, WideString& out)
{
    win32::UniqueBstr text;
    if (FAILED(VarBstrFromR4(value, kInvariantLocale, 0, text.put()))) {
        out.Clear();
        return false;
    }
    return out.Assign(text.get(), static_cast<int32_t>(SysStringLen(text.get())));
}

bool ParseBool(const wchar_t* text, bool& ok)
{
    const wchar_t* word = StrSkipSpaces(text);
    ok = true;
    if (StrEquals(word, L"true"))
        return true;
    if (StrEquals(word, L"false"))
        return false;
    ok = false;
    return false;
}

const wchar_t* FormatBool(bool value)
{
    return value ? L"true" : L"false";
}

int32_t ParseFixedDigits(bool& ok, const wchar_t* text, int32_t count)
{
    ok = false;
    if (!text)
        return 0;
    int64_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int digit = DecimalDigitValue(text[i]);
        if (digit < 0)
            return 0;
        value = value * 10 + digit;
        if (value > INT32_MAX)
            return 0;
    }
    ok = true;
    return static_cast<int32_t>(value);
}

namespace {

// Reads count digits at cursor into field when they lie in [low, high].
bool ReadField(const wchar_t*& cursor, int32_t count, int32_t low, int32_t high, WORD& field)
{
    bool ok;
    const int32_t value = ParseFixedDigits(ok, cursor, count);
    if (!ok || value < low || value > high)
        return false;
    field = static_cast<WORD>(value);
    cursor += count;
    return true;
}

// A zone ("Z", "+01:00", "-05:00") or a fraction (".5", ",5") after the seconds.
bool StartsZoneOrFraction(wchar_t unit)
{
    return unit == L'Z' || unit == L'z' || unit == L'+' || unit == L'-' || unit == L'.' || unit == L',';
}

// Returns true when the fields were read; false when the text is malformed.
bool ReadIsoFields(const wchar_t* p, SYSTEMTIME& fields)
{
    if (!ReadField(p, 4, 1601, 9999, fields.wYear))
        return false;
    if (*p == L'\0')
        return true;
    if (*p++ != L'-' || !ReadField(p, 2, 1, 12, fields.wMonth))
        return false;
    if (*p == L'\0')
        return true;
    if (*p++ != L'-' || !ReadField(p, 2, 1, 31, fields.wDay))
        return false;
    if (*p == L'\0')
        return true;
    if (*p++ != L'T' || !ReadField(p, 2, 0, 23, fields.wHour))
        return false;
    if (*p++ != L':' || !ReadField(p, 2, 0, 59, fields.wMinute))
        return false;
    if (*p == L'\0')
        return true;
    if (*p++ != L':' || !ReadField(p, 2, 0, 59, fields.wSecond))
        return false;
    // Other text after the seconds is ignored, but a zone or a fraction would
    // silently change the meaning of the time: refuse rather than drop it.
    return !StartsZoneOrFraction(*p);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool ParseIsoDateTime(const wchar_t* text, SYSTEMTIME& time, bool& ok)
{
    std::memset(&time, 0, sizeof(time));
    ok = false;
    if (!text)
        return false;
    SYSTEMTIME fields = {};
    fields.wMonth = 1;
    fields.wDay = 1;
    if (!ReadIsoFields(text, fields))
        return false;
    // Wine's SystemTimeToFileTime takes February 29 in any year; Windows does not.
    if (fields.wDay > DaysInMonth(fields.wYear, fields.wMonth))
        return false;
    // The round trip rejects impossible dates and fills in the day of the week.
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&fields, &fileTime) || !FileTimeToSystemTime(&fileTime, &time)) {
        std::memset(&time, 0, sizeof(time));
        return false;
    }
    ok = true;
    return true;
}

}  // namespace tesk
