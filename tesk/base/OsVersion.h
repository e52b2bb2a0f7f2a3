#pragma once

// Windows version predicates over one process-wide OSVERSIONINFOW record,
// filled on first use and never refreshed.

#include <windows.h>

namespace tesk {

const OSVERSIONINFOW& GetOsVersionInfo();
bool IsVistaOrLater();
bool IsXpOrLater();
bool IsWindows2000OrLater();
bool IsWin9xPlatform();
bool IsWindows98();

// Where the record comes from: GetVersionExW unless a test says otherwise.
// Setting a source (or null for GetVersionExW again) forgets the cached record.
using OsVersionSource = BOOL(WINAPI*)(OSVERSIONINFOW* record);
void SetOsVersionSource(OsVersionSource source);

}  // namespace tesk
