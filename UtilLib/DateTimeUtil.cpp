/*
 * Compares system times and turns date texts into SYSTEMTIME values. ParseDateText leaves
 * free-form dates to OLE Automation, while ParseIsoDateTime scans the two ISO layouts itself and
 * brings the result to UTC, using LocalToUtc when the text names no zone and its caller does not
 * want it kept. Both parsers zero the output before anything else and answer bad text with
 * E_INVALIDARG.
 */
#include "UtilLib/DateTimeUtil.h"

#include "win32/ErrorConversion.h"

#include <oleauto.h>

#include <cwchar>
#include <string>

namespace utillib {

namespace {

int CompareUnsigned(WORD a, WORD b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// In units of 100 ns: 10,000,000 per second times 3,600 seconds.
constexpr ULONGLONG kFileTimeUnitsPerHour = 36000000000ULL;

}  // namespace

int CompareSystemTime(const SYSTEMTIME* a, const SYSTEMTIME* b)
{
    // Two nulls are equal; a single null gives -2, which cannot be confused with the -1 of an
    // earlier time.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : -2;
    // Listed from the most significant down, as the first difference decides. The day of the week
    // follows from the date and is left out.
    const WORD SYSTEMTIME::*fields[] = {&SYSTEMTIME::wYear, &SYSTEMTIME::wMonth, &SYSTEMTIME::wDay, &SYSTEMTIME::wHour,
        &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond, &SYSTEMTIME::wMilliseconds};
    for (auto field : fields) {
        int order = CompareUnsigned(a->*field, b->*field);
        if (order != 0)
            return order;
    }
    return 0;
}

HRESULT LocalToUtc(const SYSTEMTIME& local, SYSTEMTIME* utc)
{
    FILETIME localFile;
    FILETIME utcFile;
    // The chain stops at the first call that fails, so the last error read below belongs to that
    // call. LocalFileTimeToFileTime applies the offset in force when it is called.
    if (!::SystemTimeToFileTime(&local, &localFile) || !::LocalFileTimeToFileTime(&localFile, &utcFile) ||
        !::FileTimeToSystemTime(&utcFile, utc))
        return win32::HResultFromLastError();
    return S_OK;
}

HRESULT ParseDateText(const wchar_t* text, SYSTEMTIME* time)
{
    *time = SYSTEMTIME {};
    if (text == nullptr)
        return E_INVALIDARG;
    DATE date = 0;
    // A fixed locale without user overrides makes a text read alike on every machine: "03/04/2020"
    // is 4 March.
    constexpr LCID kUnitedStatesEnglish = 1033;
    if (FAILED(::VarDateFromStr(const_cast<LPOLESTR>(text), kUnitedStatesEnglish, LOCALE_NOUSEROVERRIDE, &date)))
        return E_INVALIDARG;
    if (!::VariantTimeToSystemTime(date, time))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT ParseIsoDateTime(const wchar_t* text, size_t length, SYSTEMTIME* time, bool keepZoneless)
{
    *time = SYSTEMTIME {};
    if (text == nullptr)
        return E_INVALIDARG;
    // The text may lack a terminator within length, and swscanf needs one.
    std::wstring bounded(text, ::wcsnlen(text, length));
    // "%ls" rather than "%s": the runtimes disagree on what "%s" stores in a
    // wide scan.

    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    wchar_t zone[4] = {};
    int count = std::swscanf(
        bounded.c_str(), L"%04u-%02u-%02uT%02u:%02u:%02u%3ls", &year, &month, &day, &hour, &minute, &second, zone);
    // Six fields are the date and time; the zone is an optional seventh. For "20200102T030405" the
    // first layout stops at the missing hyphen with a count of 1, and this second one reads all
    // six.
    if (count < 6) {
        zone[0] = L'\0';
        count = std::swscanf(
            bounded.c_str(), L"%04u%02u%02uT%02u%02u%02u%3ls", &year, &month, &day, &hour, &minute, &second, zone);
    }
    if (count < 6)
        return E_INVALIDARG;

    SYSTEMTIME parsed = {};
    parsed.wYear = static_cast<WORD>(year);
    parsed.wMonth = static_cast<WORD>(month);
    parsed.wDay = static_cast<WORD>(day);
    parsed.wHour = static_cast<WORD>(hour);
    parsed.wMinute = static_cast<WORD>(minute);
    parsed.wSecond = static_cast<WORD>(second);

    // File times start in 1601: earlier dates are kept as written.
    if (year < 1601) {
        *time = parsed;
        return S_OK;
    }

    if (zone[0] == L'\0') {
        if (keepZoneless) {
            *time = parsed;
            return S_OK;
        }
        return FAILED(LocalToUtc(parsed, time)) ? E_INVALIDARG : S_OK;
    }

    if (zone[0] == L'-' || zone[0] == L'+') {
        unsigned offsetHours = 0;
        if (std::swscanf(zone + 1, L"%2u", &offsetHours) != 1)
            return E_INVALIDARG;
        FILETIME file;
        if (!::SystemTimeToFileTime(&parsed, &file))
            return E_INVALIDARG;
        ULARGE_INTEGER units;
        units.LowPart = file.dwLowDateTime;
        units.HighPart = file.dwHighDateTime;
        // "10:00:00+02" shifts by 72,000,000,000 units to 08:00 UTC. Working on the 64-bit count
        // carries over days and years by itself; a "+" shift that would go below zero, the start
        // of 1601, is refused.
        ULONGLONG shift = offsetHours * kFileTimeUnitsPerHour;
        // A zone behind UTC ("-") is later in UTC, one ahead ("+") earlier.
        if (zone[0] == L'-')
            units.QuadPart += shift;
        else if (units.QuadPart >= shift)
            units.QuadPart -= shift;
        else
            return E_INVALIDARG;
        file.dwLowDateTime = units.LowPart;
        file.dwHighDateTime = units.HighPart;
        if (!::FileTimeToSystemTime(&file, time))
            return E_INVALIDARG;
        return S_OK;
    }

    // With keepZoneless any other suffix is ignored and the time is returned as written; without
    // it only a lone "Z" is accepted.
    if (keepZoneless || (zone[0] == L'Z' && zone[1] == L'\0')) {
        *time = parsed;
        return S_OK;
    }
    return E_INVALIDARG;
}

}  // namespace utillib
