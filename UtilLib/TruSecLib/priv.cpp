#include "UtilLib/TruSecLib/priv.h"

#include "UtilLib/TruSecLib/ex.h"

#include <new>
#include <utility>
#include <vector>

namespace trusec {

namespace {

// Calls lookup(buffer, &length) with a buffer that doubles while Windows asks for more.
template <class Lookup>
bool LookupText(Lookup lookup, std::wstring& text, bool& outOfMemory)
{
    DWORD capacity = 64;
    for (;;) {
        std::vector<wchar_t> buffer;
        try {
            buffer.resize(capacity);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            return false;
        }
        DWORD length = capacity;
        // A stub that fails without setting an error must not leave an old
        // ERROR_INSUFFICIENT_BUFFER behind to keep this loop going.
        ::SetLastError(ERROR_SUCCESS);
        if (lookup(buffer.data(), &length)) {
            text.assign(buffer.data());
            return true;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || capacity >= 0x8000)
            return false;
        capacity *= 2;
    }
}

bool IsNoTokenError(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_NO_TOKEN || error == ERROR_NO_IMPERSONATION_TOKEN;
}

}  // namespace

priv::priv() = default;

// The holder closes the token; a failure to close has no one left to hear it.
priv::~priv() = default;

priv& priv::operator=(const wchar_t* name)
{
    TRUSEC_WITH_HOP(
        L"priv::operator=(const TCHAR *): LookupValue() failed; invalid privilege name?", [&] { LookupValue(name); });
    return *this;
}

void priv::LookupValue(const wchar_t* name)
{
    LUID luid = {};
    if (name == nullptr || !::LookupPrivilegeValueW(nullptr, name, &luid))
        TRUSEC_RAISE(errInvalidPriv, L"priv::LookupValue(): privilege not found",
            name == nullptr ? DWORD(ERROR_NO_SUCH_PRIVILEGE) : ::GetLastError());
    luid_ = luid;
    TRUSEC_WITH_HOP(L"priv::LookupValue(): cannot get names for privilege", [this] { LookupNames(); });
}

void priv::LookupNames()
{
    bool outOfMemory = false;
    std::wstring name;
    if (!LookupText([this](wchar_t* buffer,
                        DWORD* length) { return ::LookupPrivilegeNameW(nullptr, &luid_, buffer, length) != FALSE; },
            name, outOfMemory)) {
        if (outOfMemory)
            TRUSEC_RAISE(errNoMemory, L"priv::LookupNames(): no memory for priv name buffer");
        TRUSEC_RAISE(errInvalidPriv, L"priv::LookupNames(): privilege name not found", ::GetLastError());
    }
    // The display name only describes the privilege. Where the system has
    // none to give (Wine's lookup always fails) it stays empty rather than
    // making the privilege unusable.
    std::wstring displayName;
    if (!LookupText(
            [&name](wchar_t* buffer, DWORD* length) {
                DWORD language = 0;
                return ::LookupPrivilegeDisplayNameW(nullptr, name.c_str(), buffer, length, &language) != FALSE;
            },
            displayName, outOfMemory)) {
        if (outOfMemory)
            TRUSEC_RAISE(errNoMemory, L"priv::LookupNames(): no memory for priv display-name buffer");
        displayName.clear();
    }
    name_ = std::move(name);
    displayName_ = std::move(displayName);
}

void priv::openToken()
{
    if (token_)
        return;
    const DWORD access = TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES;
    win32::UniqueKernelHandle token;
    if (::OpenThreadToken(::GetCurrentThread(), access, FALSE, token.put())) {
        token_ = std::move(token);
        return;
    }
    DWORD error = ::GetLastError();
    if (!IsNoTokenError(error))
        TRUSEC_RAISE(errOpenToken, L"priv::openToken(): OpenThreadToken() failed, see ex::GetErrWin32()", error);
    if (::OpenThreadToken(::GetCurrentThread(), access, TRUE, token.put())) {
        token_ = std::move(token);
        return;
    }
    error = ::GetLastError();
    if (!IsNoTokenError(error))
        TRUSEC_RAISE(
            errOpenToken, L"priv::openToken(): OpenThreadToken() as self failed, see ex::GetErrWin32()", error);
    if (!::OpenProcessToken(::GetCurrentProcess(), access, token.put()))
        TRUSEC_RAISE(
            errOpenToken, L"priv::openToken(): OpenProcessToken() failed, see ex::GetErrWin32()", ::GetLastError());
    token_ = std::move(token);
}

void priv::closeToken()
{
    if (!token_)
        return;
    // Closed here rather than by the holder, so that a failure is reported.
    if (!::CloseHandle(token_.release()))
        TRUSEC_RAISE(
            errCloseToken, L"priv::closeToken(): CloseHandle() failed, see ex::GetErrWin32()", ::GetLastError());
}

bool priv::SetState(bool enable)
{
    TRUSEC_WITH_HOP(L"priv::SetState(): openToken() failed", [this] { openToken(); });
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Luid = luid_;
    wanted.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    TOKEN_PRIVILEGES previous = {};
    DWORD previousLength = sizeof(previous);
    ::SetLastError(ERROR_SUCCESS);
    if (!::AdjustTokenPrivileges(token_.get(), FALSE, &wanted, sizeof(previous), &previous, &previousLength))
        TRUSEC_RAISE(errStubbornPriv, L"priv::SetState(): AdjustTokenPrivileges() failed, see ex::GetErrWin32()",
            ::GetLastError());
    const DWORD error = ::GetLastError();
    if (error != ERROR_SUCCESS)
        TRUSEC_RAISE(errStubbornPriv,
            L"priv::SetState(): AdjustTokenPrivileges() succeeded but did not set the privilege state, "
            L"see ex::GetErrWin32()",
            error);
    // Windows reports only the privileges it changed: none means the state
    // already was the one asked for.
    if (previous.PrivilegeCount == 0)
        return enable;
    // Only the current state counts: "enabled by default" says nothing about
    // whether it is enabled now, and restoring from it would leave it on.
    return (previous.Privileges[0].Attributes & SE_PRIVILEGE_ENABLED) != 0;
}

bool priv::Enable()
{
    return TRUSEC_WITH_HOP(L"priv::Enable(): SetState() failed", [this] { return SetState(true); });
}

}  // namespace trusec
