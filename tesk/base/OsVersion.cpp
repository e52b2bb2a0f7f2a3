#include "tesk/base/OsVersion.h"

#include <cstring>

namespace tesk {

namespace {

// A size member of 0 marks the record as not filled yet.
OSVERSIONINFOW g_record = {};
OsVersionSource g_source = nullptr;

}  // namespace

const OSVERSIONINFOW& GetOsVersionInfo()
{
    // No lock: two threads filling it at once write the same values.
    if (g_record.dwOSVersionInfoSize == 0) {
        OSVERSIONINFOW record = {};
        record.dwOSVersionInfoSize = sizeof(record);
        if (!(g_source ? g_source : &GetVersionExW)(&record)) {
            // Every test then answers false, and the call is not repeated.
            std::memset(&record, 0, sizeof(record));
            record.dwOSVersionInfoSize = sizeof(record);
        }
        g_record = record;
    }
    return g_record;
}

void SetOsVersionSource(OsVersionSource source)
{
    g_source = source;
    std::memset(&g_record, 0, sizeof(g_record));
}

bool IsVistaOrLater()
{
    return GetOsVersionInfo().dwMajorVersion > 5;
}

bool IsXpOrLater()
{
    const OSVERSIONINFOW& v = GetOsVersionInfo();
    return v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion > 0);
}

bool IsWindows2000OrLater()
{
    return GetOsVersionInfo().dwMajorVersion >= 5;
}

bool IsWin9xPlatform()
{
    return GetOsVersionInfo().dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

bool IsWindows98()
{
    const OSVERSIONINFOW& v = GetOsVersionInfo();
    return v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && v.dwMajorVersion == 4 && v.dwMinorVersion == 10;
}

}  // namespace tesk
