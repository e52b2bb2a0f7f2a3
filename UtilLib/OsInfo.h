#pragma once

#include <windows.h>

#include <string>

namespace utillib {

enum OsKind : DWORD {
    OsKindUnknown = 0,
    OsKindWin32s = 1,
    OsKindWindows95 = 2,
    OsKindWindows95Osr2 = 3,
    OsKindWindows98 = 4,
    OsKindWindows98SecondEdition = 5,
    OsKindWindowsMe = 6,
    OsKindWindowsNt4OrOlder = 7,
    OsKindWindows2000 = 8,
    OsKindWindowsXp = 9,
    OsKindWindowsServer2003 = 10,
    OsKindWindowsVista = 11,
    OsKindWindowsServer2008 = 12,
    OsKindWindows7 = 13,
    OsKindLaterNt = 14,
};

// Edition codes; 0 unknown.
enum OsEdition : DWORD {
    OsEditionUnknown = 0,
    OsEditionStarter = 1,
    OsEditionHome = 2,
    OsEditionProfessional = 3,
    OsEditionTabletPc = 4,
    OsEditionMediaCenter = 5,
    OsEditionDatacenterServer = 6,
    OsEditionEnterpriseServer = 7,
    OsEditionWebServer = 8,
    OsEditionStandardServer = 9,
    OsEditionDatacenterServer2000 = 10,
    OsEditionAdvancedServer2000 = 11,
    OsEditionEnterprise = 12,
    OsEditionServer = 13,
    OsEditionWorkstation = 14,
    OsEditionHomeBasic = 15,
    OsEditionHomePremium = 16,
    OsEditionUltimate = 17,
    OsEditionBusiness = 18,
};

constexpr DWORD kNotWow64 = 1;
constexpr DWORD kWow64 = 2;

// The process-wide OS record.
struct OsInfo {
    WORD major;
    WORD minor;
    WORD build;        // low 16 bits of the build number
    DWORD kind;        // OsKind
    DWORD edition;     // OsEdition
    DWORD wow64State;  // kNotWow64 or kWow64
    WORD servicePackMajor;
    WORD servicePackMinor;
    BYTE csdCharacter;  // last character of the service-pack text, 0 when empty
    WORD ieMajor;
    WORD ieMinor;
    WORD suiteMask;
    BYTE filled;
};

// Everything the record is derived from, gathered from the system by
// GetOsInfo, or given by a test.
struct OsFacts {
    bool versionKnown = false;
    bool extended = false;  // the OSVERSIONINFOEXW part is valid
    OSVERSIONINFOEXW version = {};
    bool wow64 = false;
    bool productInfoKnown = false;  // GetProductInfo exists and answered
    DWORD productInfoType = 0;
    bool starter = false;             // SM_STARTER
    bool tabletPc = false;            // SM_TABLETPC
    bool mediaCenter = false;         // SM_MEDIACENTER
    std::wstring productOptionsType;  // "ProductType" of ProductOptions, read without the extended record
    std::wstring ieVersion;           // "Version" of the Internet Explorer key
};

OsKind ClassifyOsKind(const OsFacts& facts);
OsEdition ClassifyOsEdition(const OsFacts& facts);
OsInfo BuildOsInfo(const OsFacts& facts);

// The record, filled on the first call.
const OsInfo& GetOsInfo();

bool IsWindows9x();
bool IsWindows2000OrLater();
bool IsWow64();

// GetProductInfo(6, 0, 0, 0): S_OK with its product type, S_FALSE when the
// function does not exist, or the failure.
HRESULT GetVistaEdition(DWORD* edition);

// Sets protectedMode when this is an Internet Explorer protected-mode process;
// returns !protectedMode. ieframe.dll is taken from the loaded modules or the
// system folder, never searched for elsewhere.
bool IsIeProtectedMode(bool* protectedMode);

}  // namespace utillib
