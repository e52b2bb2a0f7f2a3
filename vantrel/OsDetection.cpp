/*
 * Works out which Windows is running and which path tag of the ini file suits it. DetectOs gathers
 * facts from the system and hands them to ClassifyOs, which decides from those facts alone. In the
 * same way SelectOsTag only fetches the ini value and leaves the choice to SelectOsTagFromValue.
 * The detected type and flags feed both the tag choice and DescribeOs. The service-pack number
 * travels apart from them in a variable shared by the whole file, so DescribeOs shows whatever was
 * stored there last.
 */
#include "vantrel/OsDetection.h"

#include "vantrel/IniFile.h"
#include "vantrel/SystemLibrary.h"
#include "vantrel/TextFunctions.h"
#include "win32/ProcAddress.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

int g_servicePack = 0;

}  // namespace

int CurrentServicePack()
{
    return g_servicePack;
}

void SetCurrentServicePack(int number)
{
    g_servicePack = number;
}

OsType ClassifyOs(const OsVersionFacts& facts, DWORD& flags, int& servicePack)
{
    flags = 0;
    // Stays -1 on the early returns (the 9x line, NT 4, Windows 2000, unknown platforms), which
    // makes DetectOs keep the stored number. A 0 is a real reading and means no service pack.
    servicePack = -1;
    // Only the minor number counts on this platform: 0 is 95, 90 is ME, and the rest, 10 included,
    // is taken as 98.
    if (facts.platformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (facts.minor == 0)
            return kOsWin95;
        if (facts.minor == 90)
            return kOsWinMe;
        return kOsWin98;
    }
    if (facts.platformId != VER_PLATFORM_WIN32_NT)
        return kOsUnknown;
    if (facts.major == 4)
        return kOsNt4;

    OsType type = kOsUnknown;
    if (facts.major == 5) {
        switch (facts.minor) {
        case 0:
            return kOsWin2000;
        case 1:
            type = kOsWinXp;
            if (facts.servicePackMajor >= 2)
                flags |= kOsFlagFirewall;
            break;
        case 2:
            // Version 5.2 covers both Server 2003 and 64-bit XP, so the product type decides. A
            // 64-bit workstation with service pack 1 ends as kOsWinXp with flags 0x3.
            type = facts.productType == VER_NT_SERVER ? kOsServer2003 : kOsWinXp;
            if ((facts.productType == VER_NT_SERVER || facts.productType == VER_NT_WORKSTATION) &&
                facts.servicePackMajor >= 1)
                flags |= kOsFlagFirewall;
            if (facts.native64Bit)
                flags |= kOsFlag64Bit;
            break;
        default:
            type = kOsUnknown;
            break;
        }
    } else {
        // NT versions with a major number other than 4 and 5 land here, so 6.0, 6.1 and 10.0 all
        // give the same type.
        type = kOsVistaOrLater;
        flags |= kOsFlagFirewall;
        if (facts.native64Bit)
            flags |= kOsFlag64Bit;
    }

    static const char kServicePackPrefix[] = "Service Pack ";
    constexpr std::size_t prefixLength = sizeof kServicePackPrefix - 1;
    // "Service Pack 3" is longer than the 13-character prefix, so atoi starts at "3"; an empty
    // text leaves 0.
    servicePack = 0;
    if (facts.servicePackText.size() > prefixLength)
        servicePack = std::atoi(facts.servicePackText.c_str() + prefixLength);
    return type;
}

OsType DetectOs(DWORD* flagsOut)
{
    if (flagsOut)
        *flagsOut = 0;
    OSVERSIONINFOA info {};
    // GetVersionExA tells the two record layouts apart by this size, so it must be set before the
    // call.
    info.dwOSVersionInfoSize = sizeof info;
    static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA layout");
    if (!::GetVersionExA(&info))
        return kOsUnknown;

    OsVersionFacts facts;
    facts.platformId = info.dwPlatformId;
    facts.major = info.dwMajorVersion;
    facts.minor = info.dwMinorVersion;
    // NT 4 and the 9x line are settled by platform and version numbers; the product type and
    // service pack of the extended record matter only for the others.
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion != 4) {
        OSVERSIONINFOEXA ex {};
        ex.dwOSVersionInfoSize = sizeof ex;
        static_assert(sizeof(OSVERSIONINFOEXA) == 156, "OSVERSIONINFOEXA layout");
        if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)))
            return kOsUnknown;
        facts.major = ex.dwMajorVersion;
        facts.minor = ex.dwMinorVersion;
        facts.productType = ex.wProductType;
        facts.servicePackMajor = ex.wServicePackMajor;
        // Guarantees a terminator before the array is read as a C string.
        ex.szCSDVersion[sizeof ex.szCSDVersion - 1] = '\0';
        facts.servicePackText = ex.szCSDVersion;
        // Windows 2000 and XP (5.1) never ask: XP 64-bit reports itself as 5.2.
        bool needs64BitTest = facts.major != 5 || facts.minor == 2;
        // The && keeps IsNative64Bit, which loads a library, from running when the answer is not
        // needed.
        facts.native64Bit = needs64BitTest && IsNative64Bit();
    }

    DWORD flags = 0;
    int servicePack = -1;
    OsType type = ClassifyOs(facts, flags, servicePack);
    if (servicePack >= 0)
        g_servicePack = servicePack;
    if (flagsOut)
        *flagsOut = flags;
    return type;
}

bool IsNative64Bit()
{
    win32::UniqueModule kernel = LoadSystemLibrary("Kernel32.dll");
    if (!kernel)
        return false;
    using GetNativeSystemInfoFn = void(WINAPI*)(SYSTEM_INFO*);
    // Looked up at run time because Windows 2000 lacks this function, and a direct import would
    // keep the program from starting there. Its absence counts as not 64-bit.
    auto getNativeSystemInfo = win32::GetProcAddressAs<GetNativeSystemInfoFn>(kernel.get(), "GetNativeSystemInfo");
    if (!getNativeSystemInfo)
        return false;
    SYSTEM_INFO info {};
    // Reports the real processor even to a 32-bit process on 64-bit Windows, where GetSystemInfo
    // would describe the emulated one.
    getNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_IA64:
    case PROCESSOR_ARCHITECTURE_AMD64:
    case PROCESSOR_ARCHITECTURE_IA32_ON_WIN64:
        return true;
    default:
        return false;
    }
}

void DescribeOs(OsType type, DWORD flags, std::string& versionText, std::string& flagsText)
{
    static const char* const kNames[] = {nullptr, "Windows 95", "Windows 98", "Windows ME", "Windows NT",
        "Windows 2000", "Windows XP", "Windows 2003", "Windows Vista"};
    char buffer[64];
    // The bounds follow kNames, whose entry 0 is null, so a new OsType needs both a name and a
    // wider range. Type 0 prints as "0x00000000".
    if (type >= 1 && type <= 8) {
        versionText = kNames[type];
    } else {
        std::snprintf(buffer, sizeof buffer, "0x%08x", static_cast<unsigned>(type));
        versionText = buffer;
    }
    if (flags & kOsFlag64Bit)
        versionText += "(x64)";
    // Comes from the shared number, not from the arguments. With 2 stored, 64-bit XP reads
    // "Windows XP(x64) Service Pack 2".
    std::snprintf(buffer, sizeof buffer, " Service Pack %d", g_servicePack);
    versionText += buffer;

    std::snprintf(buffer, sizeof buffer, "0x%08x", static_cast<unsigned>(flags));
    flagsText = buffer;
    if (flags & kOsFlagFirewall)
        flagsText += "(FireWall)";
}

std::string SelectOsTagFromValue(const std::string& osValue, OsType type, DWORD flags)
{
    const bool is64Bit = (flags & kOsFlag64Bit) != 0;
    // 64-bit Windows has one built-in tag of its own, "X64" (ini key "PATHX64").
    std::string tag = is64Bit ? "X64" : ((type >= kOsWin95 && type <= kOsWinMe) ? "9X" : "NT");

    const char* plainName = nullptr;
    switch (type) {
    case kOsNt4:
        plainName = "NT";
        break;
    case kOsWin2000:
        plainName = "2K";
        break;
    case kOsWinXp:
        plainName = "XP";
        break;
    case kOsServer2003:
        plainName = "2003";
        break;
    case kOsVistaOrLater:
        plainName = "VISTA";
        break;
    default:
        break;
    }
    // Types without a plain name, such as Windows 98, get the built-in tag whatever the OS value
    // says.
    if (!plainName)
        return tag;
    // NT 4 and Windows 2000 have no 64-bit form.
    const bool has64BitForm = type >= kOsWinXp;
    const std::string x64Name = std::string(plainName) + "X64";

    // Entries have the form tag:name,name. On 64-bit XP, "A:XP;B:XPX64" first sets the tag to A
    // and then returns B; on 32-bit XP it returns A at once.
    for (const std::string& entry : SplitWords(osValue, ';')) {
        std::size_t colon = entry.find(':');
        // An entry without a colon, or with nothing after it, ends the scan; later entries are not
        // looked at and the tag found so far is returned.
        if (colon == std::string::npos || colon + 1 >= entry.size())
            break;
        std::string entryTag = entry.substr(0, colon);
        for (const std::string& name : SplitWords(entry.substr(colon + 1), ',')) {
            if (is64Bit && has64BitForm) {
                if (EqualsNoCase(name, x64Name))
                    return entryTag;
                // Remembered but not returned, because a later name may be the exact X64 form.
                // Among several plain matches the last one wins, unlike the 32-bit branch, which
                // stops at the first.
                if (EqualsNoCase(name, plainName))
                    tag = entryTag;
            } else if (EqualsNoCase(name, plainName)) {
                return entryTag;
            }
        }
    }
    return tag;
}

std::string SelectOsTag(const std::string& iniPath, OsType type, DWORD flags, const std::string& section)
{
    // A longer OS value is cut to fit this buffer. A missing key gives an empty value, which
    // leaves the built-in tag.
    char value[kIniValueCapacity];
    ::GetPrivateProfileStringA(section.c_str(), "OS", "", value, sizeof value, iniPath.c_str());
    return SelectOsTagFromValue(value, type, flags);
}

}  // namespace vantrel
