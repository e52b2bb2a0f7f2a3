/*
 * Reads and writes file security descriptors, first with the privileges the caller already has.
 * When Windows answers ERROR_PRIVILEGE_NOT_HELD, the call is repeated once with
 * SeSecurityPrivilege enabled, and PrivilegeRestorer returns the privilege to its earlier state on
 * every way out. The public functions wrap the workers so that std::bad_alloc also leaves as an
 * ex.
 */
#include "UtilLib/TruSecLib/apis.h"

#include "UtilLib/TruSecLib/ex.h"
#include "UtilLib/TruSecLib/priv.h"

#include <new>
#include <utility>
#include <vector>

namespace trusec {

namespace {

constexpr wchar_t SecurityPrivilegeName[] = L"SeSecurityPrivilege";

// Puts the privilege back on scope exit when it was enabled for the call.
class PrivilegeRestorer {
public:
    explicit PrivilegeRestorer(priv& privilege) : privilege_(privilege) {}
    // A copy would restore the same privilege a second time.
    PrivilegeRestorer(const PrivilegeRestorer&) = delete;
    PrivilegeRestorer& operator=(const PrivilegeRestorer&) = delete;
    // This also runs while an ex is on its way up. SetState() can raise one of its own, and
    // letting that leave a destructor would end the process, so Caught() takes it.
    ~PrivilegeRestorer()
    {
        // The file call is over either way; a privilege that cannot be put
        // back is no reason to report it as failed.
        if (enabled_)
            Caught([this] { privilege_.SetState(previous_); });
    }
    void Enable()
    {
        // enabled_ is set only after Enable() returns, so nothing is restored when enabling fails.
        // If the privilege was on already, previous_ is true and it stays on.
        previous_ = privilege_.Enable();
        enabled_ = true;
    }

private:
    priv& privilege_;
    bool enabled_ = false;
    bool previous_ = false;
};

void LookupSecurityPrivilege(priv& privilege, const wchar_t* failure)
{
    // Both workers do this before the file call, so a failed lookup ends the operation even where
    // the privilege would not have been needed.
    TRUSEC_WITH_HOP(failure, [&] { privilege = SecurityPrivilegeName; });
}

// Callers of the file functions handle an ex and nothing else: running out of
// memory reaches them as errNoMemory too.
template <class F>
void RaisingNoMemory(const wchar_t* message, F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (const std::bad_alloc&) {
        TRUSEC_RAISE(errNoMemory, message);
    }
}

void ReadFileSecurity(const wchar_t* path, SECURITY_INFORMATION information, sd& descriptor)
{
    priv privilege;
    LookupSecurityPrivilege(privilege, L"trusec::GetFileSecurity(): cannot identify SeSecurityPrivilege");
    // Declared after the privilege it refers to, and therefore destroyed before it.
    PrivilegeRestorer restorer(privilege);

    std::vector<BYTE> buffer(2048);
    bool enlarged = false;
    bool privilegeTried = false;
    // Each remedy is tried once, which bounds the loop at three calls: the first, one with a
    // larger buffer and one with the privilege. Should Windows ask for 5000 bytes, the buffer
    // grows from 2048 to exactly 5000.
    for (;;) {
        DWORD needed = 0;
        if (::GetFileSecurityW(path, information, buffer.data(), static_cast<DWORD>(buffer.size()), &needed))
            break;
        // Fetched at once, before another call can overwrite it.
        const DWORD error = ::GetLastError();
        if (error == ERROR_INSUFFICIENT_BUFFER && !enlarged && needed > buffer.size()) {
            enlarged = true;
            buffer.resize(needed);
            continue;
        }
        if (error == ERROR_PRIVILEGE_NOT_HELD && !privilegeTried) {
            privilegeTried = true;
            restorer.Enable();
            continue;
        }
        TRUSEC_RAISE(errUnreadableSD, L"trusec::GetFileSecurity(): cannot read SD, see ex::GetErrWin32()", error);
    }
    // Reached only after a successful read, so a failed one leaves the caller's descriptor
    // untouched.
    descriptor = static_cast<PSECURITY_DESCRIPTOR>(buffer.data());
}

void WriteFileSecurity(const wchar_t* path, SECURITY_INFORMATION information, sd& descriptor)
{
    // Files take no object entries.
    const sd& constDescriptor = descriptor;
    if (constDescriptor.HasDacl() && constDescriptor.GetDacl().HasObjectAce())
        TRUSEC_RAISE(errInvalidAcl, L"trusec::SetFileSecurity(): cannot write SD, DACL contains object ACE's");
    if (constDescriptor.HasSacl() && constDescriptor.GetSacl().HasObjectAce())
        TRUSEC_RAISE(errInvalidAcl, L"trusec::SetFileSecurity(): cannot write SD, SACL contains object ACE's");

    priv privilege;
    LookupSecurityPrivilege(privilege, L"trusec::SetFileSecurity(): cannot identify SeSecurityPrivilege");
    PrivilegeRestorer restorer(privilege);

    // Converted once, before the loop, so the retry writes the same descriptor.
    PSECURITY_DESCRIPTOR absolute = descriptor;
    bool privilegeTried = false;
    for (;;) {
        if (::SetFileSecurityW(path, information, absolute))
            return;
        const DWORD error = ::GetLastError();
        if (error == ERROR_PRIVILEGE_NOT_HELD && !privilegeTried) {
            privilegeTried = true;
            restorer.Enable();
            continue;
        }
        TRUSEC_RAISE(errUnwritableSD, L"trusec::SetFileSecurity(): cannot write SD, see ex::GetErrWin32()", error);
    }
}

}  // namespace

void GetFileSecurity(const wchar_t* path, SECURITY_INFORMATION information, sd& descriptor)
{
    RaisingNoMemory(L"trusec::GetFileSecurity(): no memory", [&] { ReadFileSecurity(path, information, descriptor); });
}

void SetFileSecurity(const wchar_t* path, SECURITY_INFORMATION information, sd& descriptor)
{
    RaisingNoMemory(L"trusec::SetFileSecurity(): no memory", [&] { WriteFileSecurity(path, information, descriptor); });
}

}  // namespace trusec
