#pragma once
#include "vantrel/VantrelWindows.h"

#include <string>

namespace vantrel {

enum OsType : WORD {
    kOsUnknown = 0,
    kOsWin95 = 1,
    kOsWin98 = 2,
    kOsWinMe = 3,
    kOsNt4 = 4,
    kOsWin2000 = 5,
    kOsWinXp = 6,
    kOsServer2003 = 7,
    kOsVistaOrLater = 8,
};

constexpr DWORD kOsFlagFirewall = 0x1;
constexpr DWORD kOsFlag64Bit = 0x2;

// Service-pack number that the last DetectOs read; shown by DescribeOs.
int CurrentServicePack();
void SetCurrentServicePack(int number);

// Classifies the running Windows; flags (when given) are cleared first.
OsType DetectOs(DWORD* flags);

// The classification itself, from the two version records (the second only read for NT 5+).
struct OsVersionFacts {
    DWORD platformId = 0;
    DWORD major = 0;
    DWORD minor = 0;
    BYTE productType = 0;
    WORD servicePackMajor = 0;
    std::string servicePackText;
    bool native64Bit = false;
};
// Returns the type; flags and servicePack (-1: leave the number untouched) are outputs.
OsType ClassifyOs(const OsVersionFacts& facts, DWORD& flags, int& servicePack);

bool IsNative64Bit();

void DescribeOs(OsType type, DWORD flags, std::string& versionText, std::string& flagsText);

// Tag naming the ini key "PATH<tag>" of one component.
std::string SelectOsTag(const std::string& iniPath, OsType type, DWORD flags, const std::string& section);
// The same choice from the value of the section's "OS" key.
std::string SelectOsTagFromValue(const std::string& osValue, OsType type, DWORD flags);

}  // namespace vantrel
