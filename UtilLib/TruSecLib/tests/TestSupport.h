#pragma once

#include "UtilLib/TruSecLib/TruSec.h"

#include <windows.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

namespace trusec_test {

// Runs f; returns the trusec exception it raised, or null when it raised none.
template <class F>
trusec::ExPtr Raised(F&& f)
{
    try {
        f();
    } catch (trusec::ex* e) {
        return trusec::ExPtr(e);
    }
    return nullptr;
}

struct LocalFreeDeleter {
    void operator()(void* p) const { ::LocalFree(p); }
};
using LocalPtr = std::unique_ptr<void, LocalFreeDeleter>;

inline LocalPtr SidFromString(const wchar_t* text)
{
    PSID psid = nullptr;
    if (!::ConvertStringSidToSidW(text, &psid))
        return nullptr;
    return LocalPtr(psid);
}

inline LocalPtr SdFromString(const wchar_t* text)
{
    PSECURITY_DESCRIPTOR psd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &psd, nullptr))
        return nullptr;
    return LocalPtr(psd);
}

constexpr SECURITY_INFORMATION AllParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION;

// The system's own text for a descriptor; "<error N>" when it refuses.
inline std::wstring SdToString(PSECURITY_DESCRIPTOR psd, SECURITY_INFORMATION information = AllParts)
{
    wchar_t* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(psd, SDDL_REVISION_1, information, &text, nullptr))
        return L"<error " + std::to_wstring(::GetLastError()) + L">";
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

inline std::vector<BYTE> Bytes(const void* p, size_t length)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + length);
}

// The trail's messages, first hop first.
inline std::vector<std::wstring> HopMessages(const trusec::ex& e)
{
    std::vector<std::wstring> messages;
    for (size_t i = 0; i < e.GetHopCount(); ++i)
        messages.emplace_back(e.GetHop(i).message);
    return messages;
}

}  // namespace trusec_test
