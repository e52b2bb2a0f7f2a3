/*
 * Builds one process-wide record of the running Windows version, its edition, WOW64 state and
 * Internet Explorer version, and answers yes/no questions from it. GatherOsFacts does the system
 * calls and fills an OsFacts; BuildOsInfo and the two classifiers then work on those facts alone,
 * so they can be run on made-up facts. GetOsInfo joins the two steps once and keeps the result,
 * which the Is... predicates on Windows kind and WOW64 read. GetVistaEdition and IsIeProtectedMode
 * query the system on their own, outside the record.
 */
#include "UtilLib/OsInfo.h"

#include "UtilLib/ApiBinder.h"
#include "UtilLib/BoundApi.h"
#include "UtilLib/RegistryUtil.h"
#include "win32/ErrorConversion.h"
#include "win32/ProcAddress.h"
#include "win32/UniqueHandle.h"

#include <cwchar>

namespace utillib {

namespace {

constexpr DWORD kProductUltimate = 1, kProductHomeBasic = 2, kProductHomePremium = 3, kProductEnterprise = 4,
                kProductHomeBasicN = 5, kProductBusiness = 6, kProductStarter = 11, kProductBusinessN = 16,
                kProductHomePremiumN = 26, kProductEnterpriseN = 27, kProductUltimateN = 28;

// Each "N" variant maps to the same edition as its base product; a type outside the table gives
// OsEditionUnknown.
OsEdition EditionFromProductType(DWORD type)
{
    switch (type) {
    case kProductUltimate:
    case kProductUltimateN:
        return OsEditionUltimate;
    case kProductHomeBasic:
    case kProductHomeBasicN:
        return OsEditionHomeBasic;
    case kProductHomePremium:
    case kProductHomePremiumN:
        return OsEditionHomePremium;
    case kProductEnterprise:
    case kProductEnterpriseN:
        return OsEditionEnterprise;
    case kProductBusiness:
    case kProductBusinessN:
        return OsEditionBusiness;
    case kProductStarter:
        return OsEditionStarter;
    default:
        return OsEditionUnknown;
    }
}

using GetProductInfoFunction = BOOL WINAPI(DWORD, DWORD, DWORD, DWORD, PDWORD);
using IsWow64ProcessFunction = BOOL WINAPI(HANDLE, PBOOL);
using IeIsProtectedModeProcessFunction = HRESULT WINAPI(BOOL*);

// A static inside a function is constructed on the first call, so the binding exists even when a
// static constructor elsewhere asks for it.
BoundApi& GetProductInfoApi()
{
    static BoundApi api("GetProductInfo", L"kernel32.dll");
    return api;
}

bool QueryWow64()
{
    static BoundApi api("IsWow64Process", L"kernel32.dll");
    IsWow64ProcessFunction* isWow64Process = nullptr;
    // A system without the export has no WOW64 to report, so a failed lookup counts as "not
    // WOW64".
    if (FAILED(api.Resolve(&isWow64Process)) || isWow64Process == nullptr)
        return false;
    BOOL wow64 = FALSE;
    return isWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

// Returns an empty string for a missing key or value, a non-text type, or data longer than
// maxBytes. OpenRegistryKey asks IsWow64 for a maker key, which would re-enter GetOsInfo while its
// record is still being built, so GatherOsFacts must read only paths outside that key.
std::wstring ReadRegistryText(HKEY root, const wchar_t* path, const wchar_t* name, DWORD maxBytes)
{
    win32::UniqueRegKey key;
    if (FAILED(OpenRegistryKey(root, path, key.put(), KEY_QUERY_VALUE)))
        return std::wstring();
    // One character more than maxBytes holds, because registry text may be stored without a
    // terminator. With maxBytes 80 the buffer has 41 characters and the query can write at most
    // 40.
    std::wstring text(maxBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0;
    DWORD size = maxBytes;
    if (::RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::wstring();
    // The query has set size to the bytes stored. "9.0" with its terminator gives 8 bytes, so at
    // most 4 characters are scanned and the text is cut to 3.
    text.resize(::wcsnlen(text.c_str(), size / sizeof(wchar_t)));
    return text;
}

OsFacts GatherOsFacts()
{
    OsFacts facts;
    // The size field tells GetVersionExW which structure it was given. The extended form is tried
    // first; if it is refused, the record is cleared and the shorter form is asked for, leaving
    // the product type and suite fields zero and `extended` false.
    facts.version.dwOSVersionInfoSize = sizeof(facts.version);
    if (::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&facts.version))) {
        facts.versionKnown = true;
        facts.extended = true;
    } else {
        facts.version = OSVERSIONINFOEXW {};
        facts.version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
        facts.versionKnown = ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&facts.version)) != FALSE;
    }
    facts.wow64 = QueryWow64();
    DWORD type = 0;
    // Compared with S_OK rather than tested with SUCCEEDED: S_FALSE means the function does not
    // exist, and its type 0 must not pass for an answer.
    if (GetVistaEdition(&type) == S_OK) {
        facts.productInfoKnown = true;
        facts.productInfoType = type;
    }
    facts.starter = ::GetSystemMetrics(SM_STARTER) != 0;
    facts.tabletPc = ::GetSystemMetrics(SM_TABLETPC) != 0;
    facts.mediaCenter = ::GetSystemMetrics(SM_MEDIACENTER) != 0;
    // ClassifyOsEdition consults this text only when the extended record is absent, so the
    // registry read is skipped otherwise.
    if (!facts.extended)
        facts.productOptionsType = ReadRegistryText(
            HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", L"ProductType", 256);
    facts.ieVersion = ReadRegistryText(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Internet Explorer", L"Version", 80);
    return facts;
}

}  // namespace

OsKind ClassifyOsKind(const OsFacts& facts)
{
    if (!facts.versionKnown)
        return OsKindUnknown;
    const OSVERSIONINFOEXW& v = facts.version;
    switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return OsKindWin32s;
    case VER_PLATFORM_WIN32_WINDOWS:
        // Windows 95 marks its OSR2 releases by a letter in second place of the service-pack text,
        // as in " B". An empty text is never looked at past its terminator.
        if (v.dwMinorVersion < 10) {
            wchar_t second = v.szCSDVersion[0] != L'\0' ? v.szCSDVersion[1] : L'\0';
            return second == L'B' || second == L'C' ? OsKindWindows95Osr2 : OsKindWindows95;
        }
        // Windows 9x keeps the major and minor version in the high word of the build number, so
        // only the low word is compared. 0x040A08AE has low word 2222, above 2221, and gives
        // Second Edition.
        if (v.dwMinorVersion < 90)
            return LOWORD(v.dwBuildNumber) > 2221 ? OsKindWindows98SecondEdition : OsKindWindows98;
        return OsKindWindowsMe;
    case VER_PLATFORM_WIN32_NT:
        if (v.dwMajorVersion <= 4)
            return OsKindWindowsNt4OrOlder;
        if (v.dwMajorVersion == 5) {
            switch (v.dwMinorVersion) {
            case 0:
                return OsKindWindows2000;
            case 1:
                return OsKindWindowsXp;
            case 2:
                // Version 5.2 is split by the WOW64 state, not by the product type.
                return facts.wow64 ? OsKindWindowsXp : OsKindWindowsServer2003;
            default:
                return OsKindLaterNt;
            }
        }
        if (v.dwMajorVersion == 6) {
            if (v.dwMinorVersion == 0)
                return v.wProductType == VER_NT_WORKSTATION ? OsKindWindowsVista : OsKindWindowsServer2008;
            if (v.dwMinorVersion == 1)
                return OsKindWindows7;
        }
        // Reached by 6.2 and above and by major versions past 6, such as 10.0.
        return OsKindLaterNt;
    default:
        return OsKindUnknown;
    }
}

OsEdition ClassifyOsEdition(const OsFacts& facts)
{
    const OSVERSIONINFOEXW& v = facts.version;
    if (!facts.versionKnown || v.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return OsEditionUnknown;
    // Without the extended record wProductType and wSuiteMask hold nothing, so the ProductType
    // text decides, compared without regard to case.
    if (!facts.extended) {
        const wchar_t* type = facts.productOptionsType.c_str();
        if (::lstrcmpiW(type, L"WINNT") == 0)
            return OsEditionWorkstation;
        if (::lstrcmpiW(type, L"LANMANNT") == 0)
            return OsEditionServer;
        if (::lstrcmpiW(type, L"SERVERNT") == 0)
            return OsEditionEnterprise;
        return OsEditionUnknown;
    }
    if (v.wProductType == VER_NT_WORKSTATION) {
        if (v.dwMajorVersion == 6)
            return facts.productInfoKnown ? EditionFromProductType(facts.productInfoType) : OsEditionUnknown;
        if (v.dwMajorVersion == 4)
            return OsEditionWorkstation;
        // The first match wins: a system metric takes precedence over the Home/Professional split,
        // which comes from the suite mask.
        if (facts.starter)
            return OsEditionStarter;
        if (facts.tabletPc)
            return OsEditionTabletPc;
        if (facts.mediaCenter)
            return OsEditionMediaCenter;
        return (v.wSuiteMask & VER_SUITE_PERSONAL) ? OsEditionHome : OsEditionProfessional;
    }
    if (v.wProductType == VER_NT_DOMAIN_CONTROLLER || v.wProductType == VER_NT_SERVER) {
        if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) {
            if (v.wSuiteMask & VER_SUITE_DATACENTER)
                return OsEditionDatacenterServer2000;
            if (v.wSuiteMask & VER_SUITE_ENTERPRISE)
                return OsEditionAdvancedServer2000;
            return OsEditionServer;
        }
        if (v.dwMajorVersion <= 4)
            return (v.wSuiteMask & VER_SUITE_ENTERPRISE) ? OsEditionEnterprise : OsEditionServer;
        // Order matters here: a mask with both the Datacenter and the Enterprise bit gives
        // Datacenter.
        if (v.wSuiteMask & VER_SUITE_DATACENTER)
            return OsEditionDatacenterServer;
        if (v.wSuiteMask & VER_SUITE_ENTERPRISE)
            return OsEditionEnterpriseServer;
        if (v.wSuiteMask == VER_SUITE_BLADE)
            return OsEditionWebServer;
        return OsEditionStandardServer;
    }
    return OsEditionUnknown;
}

OsInfo BuildOsInfo(const OsFacts& facts)
{
    OsInfo info = {};
    info.filled = 1;
    // With no version known, everything but `filled` stays zero. wow64State is then 0, neither
    // kNotWow64 nor kWow64, and IsWow64 answers false.
    if (!facts.versionKnown)
        return info;
    {
        const OSVERSIONINFOEXW& v = facts.version;
        info.major = static_cast<WORD>(v.dwMajorVersion);
        info.minor = static_cast<WORD>(v.dwMinorVersion);
        info.build = LOWORD(v.dwBuildNumber);
        // The length is bounded by the array in case the text fills it. "Service Pack 3" stores
        // the character '3', that is 51, not the number 3.
        size_t csdLength = ::wcsnlen(v.szCSDVersion, ARRAYSIZE(v.szCSDVersion));
        info.csdCharacter = csdLength == 0 ? 0 : static_cast<BYTE>(v.szCSDVersion[csdLength - 1]);
        if (facts.extended) {
            info.servicePackMajor = v.wServicePackMajor;
            info.servicePackMinor = v.wServicePackMinor;
            info.suiteMask = v.wSuiteMask;
        }
        info.kind = ClassifyOsKind(facts);
        info.edition = ClassifyOsEdition(facts);
    }
    info.wow64State = facts.wow64 ? kWow64 : kNotWow64;
    unsigned short ieMajor = 0, ieMinor = 0;
    // One parsed number is enough: "9" gives 9 and 0, "8.0.6001" gives 8 and 0. Text that does not
    // start with a number leaves both fields zero.
    if (!facts.ieVersion.empty() && std::swscanf(facts.ieVersion.c_str(), L"%hu.%hu", &ieMajor, &ieMinor) >= 1) {
        info.ieMajor = ieMajor;
        info.ieMinor = ieMinor;
    }
    return info;
}

const OsInfo& GetOsInfo()
{
    // Filled once; afterwards only read. The function-local static is built
    // under the runtime's own initialisation lock.
    static const OsInfo info = BuildOsInfo(GatherOsFacts());
    return info;
}

bool IsWindows9x()
{
    DWORD kind = GetOsInfo().kind;
    // Relies on the order of OsKind: 2 to 6 are the 9x line, which leaves out unknown (0) and
    // Win32s (1). New kinds must not be inserted into that range.
    return kind >= OsKindWindows95 && kind <= OsKindWindowsMe;
}

bool IsWindows2000OrLater()
{
    // Also an order test: unknown (0) and NT 4 or older (7) fall below 8 and give false.
    return GetOsInfo().kind >= OsKindWindows2000;
}

bool IsWow64()
{
    return GetOsInfo().wow64State == kWow64;
}

HRESULT GetVistaEdition(DWORD* edition)
{
    *edition = 0;
    GetProductInfoFunction* getProductInfo = nullptr;
    HRESULT hr = GetProductInfoApi().Resolve(&getProductInfo);
    if (FAILED(hr))
        return hr;
    if (getProductInfo == nullptr)
        return S_FALSE;
    if (!getProductInfo(6, 0, 0, 0, edition))
        return win32::HResultFromLastError();
    return S_OK;
}

// The return value is the inverse of the output, so it is false only when protected mode was
// confirmed. A missing module, a missing export or a failed call all report an unprotected
// process.
bool IsIeProtectedMode(bool* protectedMode)
{
    *protectedMode = false;
    HMODULE module = ::GetModuleHandleW(L"ieframe.dll");
    // Owns only a module loaded here; the handle from GetModuleHandleW carries no reference and
    // must not be freed. It is declared outside the block so the module stays loaded during the
    // call into it.
    win32::UniqueModule loaded;
    if (module == nullptr) {
        std::wstring path;
        if (ApiBinder::BuildLoadPath(L"", L"ieframe.dll", path)) {
            loaded.reset(::LoadLibraryW(path.c_str()));
            module = loaded.get();
        }
    }
    if (module != nullptr) {
        auto isProtected =
            win32::GetProcAddressAs<IeIsProtectedModeProcessFunction*>(module, "IEIsProtectedModeProcess");
        BOOL result = FALSE;
        if (isProtected != nullptr && SUCCEEDED(isProtected(&result)) && result)
            *protectedMode = true;
    }
    return !*protectedMode;
}

}  // namespace utillib
