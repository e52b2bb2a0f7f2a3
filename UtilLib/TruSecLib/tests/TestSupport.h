#pragma once

#include "UtilLib/TruSecLib/TruSec.h"
#include "win32/UniqueHandle.h"

#include <windows.h>
#include <sddl.h>

#include <string>
#include <utility>
#include <vector>

namespace trusec_test {

// Set before a call whose last error a test reads: no Windows call sets it, so
// a failure that leaves the error alone shows as this rather than as an older
// error that happens to be the one expected.
constexpr DWORD LastErrorSentinel = 0xDEADBEEF;

// Runs f; returns the trusec exception it raised, or null when it raised none.
template <class F>
trusec::ExPtr Raised(F&& f)
{
    return trusec::Caught(std::forward<F>(f));
}

// Empty when the system refuses the text; its last error then tells why.
inline win32::UniqueLocalMemory SidFromString(const wchar_t* text)
{
    win32::UniqueLocalMemory psid;
    ::SetLastError(LastErrorSentinel);
    if (!::ConvertStringSidToSidW(text, psid.put()))
        return {};
    return psid;
}

inline win32::UniqueLocalMemory SdFromString(const wchar_t* text)
{
    win32::UniqueLocalMemory psd;
    ::SetLastError(LastErrorSentinel);
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, psd.put(), nullptr))
        return {};
    return psd;
}

constexpr SECURITY_INFORMATION AllParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION;

// The system's own text for a descriptor; "<error N>" when it refuses.
inline std::wstring SdToString(PSECURITY_DESCRIPTOR psd, SECURITY_INFORMATION information = AllParts)
{
    wchar_t* text = nullptr;
    ::SetLastError(LastErrorSentinel);
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(psd, SDDL_REVISION_1, information, &text, nullptr))
        return L"<error " + std::to_wstring(::GetLastError()) + L">";
    const win32::UniqueLocalMemory owned(text);
    return std::wstring(text);
}

inline std::vector<BYTE> Bytes(const void* p, size_t length)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + length);
}

// Puts a privilege back into a given state however the test ends, so a failed
// assertion leaves the process token as it found it.
class PrivilegeStateGuard {
public:
    PrivilegeStateGuard(trusec::priv& privilege, bool state) : privilege_(privilege), state_(state) {}
    PrivilegeStateGuard(const PrivilegeStateGuard&) = delete;
    PrivilegeStateGuard& operator=(const PrivilegeStateGuard&) = delete;
    ~PrivilegeStateGuard()
    {
        trusec::Caught([this] { privilege_.SetState(state_); });
    }

private:
    trusec::priv& privilege_;
    bool state_;
};

// The trail's messages, first hop first.
inline std::vector<std::wstring> HopMessages(const trusec::ex& e)
{
    std::vector<std::wstring> messages;
    for (size_t i = 0; i < e.GetHopCount(); ++i)
        messages.emplace_back(e.GetHop(i).message);
    return messages;
}

}  // namespace trusec_test
