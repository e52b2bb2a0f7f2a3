/*
 * Keeps a security identifier as plain numbers and converts it to and from the Windows SID layout.
 * Assignment from a PSID copies the numbers out, StoreSid writes them into a caller's buffer, and
 * MakePSID writes them into a buffer the object owns and reuses. Clear drops that buffer together
 * with the value, so the two cannot disagree. The valid_ flag guards storing and comparing, which
 * raise errInvalidSid on an empty identifier such as NoSid.
 */
#include "UtilLib/TruSecLib/sid.h"

#include "UtilLib/TruSecLib/ex.h"

#include <algorithm>
#include <new>

namespace trusec {

namespace {

// The bytes are stored most significant first, so {0,0,0,0,1,2} becomes 1 * 256 + 2 = 258. This
// reverses the shifts in the constructor.
ULONGLONG AuthorityValue(const SID_IDENTIFIER_AUTHORITY& authority)
{
    ULONGLONG value = 0;
    for (BYTE b : authority.Value)
        value = (value << 8) | b;
    return value;
}

}  // namespace

// Stands apart from the constexpr constructor, which reaches it only for a count above 8; smaller
// counts can still be evaluated at compile time.
void sid::RaiseTooManySubAuths()
{
    TRUSEC_RAISE(errTooManySubAuths, L"sid::sid(): more than 8 subauthorities requested");
}

// The Windows form is not copied; the new object builds its own when MakePSID is called.
sid::sid(const sid& other)
    : valid_(other.valid_), authority_(other.authority_), subAuthorityCount_(other.subAuthorityCount_)
{
    std::copy(std::begin(other.subAuthorities_), std::end(other.subAuthorities_), subAuthorities_);
}

sid& sid::operator=(const sid& other)
{
    // Without this test, Clear would wipe the source of a self-assignment before it is read.
    if (this != &other) {
        Clear();
        valid_ = other.valid_;
        authority_ = other.authority_;
        subAuthorityCount_ = other.subAuthorityCount_;
        std::copy(std::begin(other.subAuthorities_), std::end(other.subAuthorities_), subAuthorities_);
    }
    return *this;
}

sid& sid::operator=(PSID windowsSid)
{
    // Clear would free the buffer being read. A null argument must not match an empty buffer_, or
    // it would pass here instead of raising errInvalidSid.
    if (windowsSid != nullptr && windowsSid == buffer_.get())
        return *this;
    // Runs ahead of the checks, so a refused SID leaves this object invalid rather than with its
    // old value.
    Clear();
    if (windowsSid == nullptr || !::IsValidSid(windowsSid))
        TRUSEC_RAISE(errInvalidSid, L"sid::operator=( PSID ): invalid SID passed in");
    const DWORD count = *::GetSidSubAuthorityCount(windowsSid);
    if (count > MaxSubAuthorities)
        TRUSEC_RAISE(
            errTooManySubAuths, L"sid::operator=( PSID ): more than SID_MAX_SUB_AUTHORITIES subauthorities in the SID");
    authority_ = *::GetSidIdentifierAuthority(windowsSid);
    for (DWORD i = 0; i < count; ++i)
        subAuthorities_[i] = *::GetSidSubAuthority(windowsSid, i);
    subAuthorityCount_ = count;
    valid_ = true;
    return *this;
}

sid::~sid() = default;

void sid::Clear()
{
    buffer_.reset();
    valid_ = false;
    authority_ = {};
    subAuthorityCount_ = 0;
    std::fill(std::begin(subAuthorities_), std::end(subAuthorities_), 0);
}

// A SID takes 8 bytes plus 4 for each subauthority: 16 for S-1-5-32-544, and 8 for an identifier
// without any.
DWORD sid::GetLength() const
{
    return ::GetSidLengthRequired(static_cast<UCHAR>(subAuthorityCount_));
}

bool sid::IsValid() const
{
    if (!valid_)
        return false;
    // Checked on a copy of the Windows form, so a constant identifier never builds a buffer.
    BYTE buffer[SECURITY_MAX_SID_SIZE];
    // SECURITY_MAX_SID_SIZE is 68, which is 8 + 15 * 4, so the largest count still fits and a size
    // error cannot arise.
    if (Caught([&] { StoreSid(buffer, sizeof(buffer)); }))
        return false;
    return ::IsValidSid(buffer) != FALSE;
}

// Size and validity are checked before anything is written. A larger buffer is fine; the bytes
// past GetLength() stay as they are.
void sid::StoreSid(PSID buffer, DWORD size) const
{
    if (!valid_)
        TRUSEC_RAISE(errInvalidSid, L"sid::StoreSid(): invalid SID");
    const DWORD length = GetLength();
    if (size < length)
        TRUSEC_RAISE(errBufferTooSmall,
            L"sid::StoreSid(): provided buffer is too small, ex::GetData() gives required size", 0, length);
    SID_IDENTIFIER_AUTHORITY authority = authority_;
    if (!::InitializeSid(buffer, &authority, static_cast<BYTE>(subAuthorityCount_)))
        TRUSEC_RAISE(errInvalidSid, L"sid::StoreSid(): InitializeSid() failed, see GetErrWin32()", ::GetLastError());
    // InitializeSid fills in only the revision, count and authority, so the subauthority values
    // must be written here.
    for (DWORD i = 0; i < subAuthorityCount_; ++i)
        *::GetSidSubAuthority(buffer, i) = subAuthorities_[i];
}

// The pointer stays owned by this object and becomes invalid when the value is assigned anew or
// the object is destroyed.
PSID sid::MakePSID()
{
    if (!valid_)
        TRUSEC_RAISE(errInvalidSid, L"sid::MakePSID(): invalid SID");
    if (buffer_)
        return buffer_.get();
    const DWORD length = GetLength();
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[length]);
    if (!buffer)
        TRUSEC_RAISE(errNoMemory, L"sid::MakePSID(): no memory for SID buffer");
    SID_IDENTIFIER_AUTHORITY authority = authority_;
    if (!::InitializeSid(buffer.get(), &authority, static_cast<BYTE>(subAuthorityCount_)))
        TRUSEC_RAISE(errInvalidSid, L"sid::MakePSID(): invalid SID", ::GetLastError());
    for (DWORD i = 0; i < subAuthorityCount_; ++i)
        *::GetSidSubAuthority(buffer.get(), i) = subAuthorities_[i];
    // Kept only once completely filled, so an exception above cannot leave a half-written SID for
    // the next call to return.
    buffer_ = std::move(buffer);
    return buffer_.get();
}

ULONGLONG sid::GetAuthority() const
{
    return AuthorityValue(authority_);
}

DWORD sid::GetSubAuthority(DWORD index) const
{
    if (index >= subAuthorityCount_)
        TRUSEC_RAISE(errInvalidSubAuthIndex, L"sid::GetSubAuthority(): index out of range");
    return subAuthorities_[index];
}

// Ignores valid_, which the callers check first. Comparing the counts first bounds the last
// comparison.
bool sid::SameValue(const sid& other) const
{
    return subAuthorityCount_ == other.subAuthorityCount_ &&
        std::equal(std::begin(authority_.Value), std::end(authority_.Value), std::begin(other.authority_.Value)) &&
        std::equal(subAuthorities_, subAuthorities_ + subAuthorityCount_, other.subAuthorities_);
}

bool sid::operator==(const sid& other) const
{
    if (!valid_ || !other.valid_)
        TRUSEC_RAISE(errInvalidSid, L"sid::operator==( sid ): invalid SID");
    return SameValue(other);
}

bool sid::operator!=(const sid& other) const
{
    if (!valid_ || !other.valid_)
        TRUSEC_RAISE(errInvalidSid, L"sid::operator!=( sid ): invalid SID");
    return !SameValue(other);
}

// Orders by authority, then by number of subauthorities, then by their values. S-1-1-0 thus
// precedes S-1-5-18, which precedes S-1-5-32-545 because one subauthority ranks before two. Both
// operands must be valid.
bool sid::operator<(const sid& other) const
{
    if (!valid_ || !other.valid_)
        TRUSEC_RAISE(errInvalidSid, L"sid::operator<( sid ): invalid SID");
    const ULONGLONG a = GetAuthority();
    const ULONGLONG b = other.GetAuthority();
    if (a != b)
        return a < b;
    if (subAuthorityCount_ != other.subAuthorityCount_)
        return subAuthorityCount_ < other.subAuthorityCount_;
    return std::lexicographical_compare(subAuthorities_, subAuthorities_ + subAuthorityCount_, other.subAuthorities_,
        other.subAuthorities_ + subAuthorityCount_);
}

// Constants, initialised at compile time.
const sid NoSid;
// The arguments are the authority, the subauthority count and the subauthorities. The count must
// match the values given, because the constructor discards those past it: sid(5, 1, 32, 544) would
// be S-1-5-32.
const sid sidNull(0, 1, 0);
const sid sidWorld(1, 1, 0);
const sid sidLocal(2, 1, 0);
const sid sidCreatorOwner(3, 1, 0);
const sid sidCreatorGroup(3, 1, 1);
const sid sidCreatorOwnerServer(3, 1, 2);
const sid sidCreatorGroupServer(3, 1, 3);
const sid sidNtAuthority(5, 0);
const sid sidDialup(5, 1, 1);
const sid sidNetwork(5, 1, 2);
const sid sidBatch(5, 1, 3);
const sid sidInteractive(5, 1, 4);
const sid sidLogonIds(5, 1, 5);
const sid sidService(5, 1, 6);
const sid sidAnonymous(5, 1, 7);
const sid sidProxy(5, 1, 8);
const sid sidEnterpriseControllers(5, 1, 9);
const sid sidPrincipalSelf(5, 1, 10);
const sid sidAuthenticatedUsers(5, 1, 11);
const sid sidRestrictedCode(5, 1, 12);
const sid sidTerminalServer(5, 1, 13);
const sid sidLocalSystem(5, 1, 18);
const sid sidNtNonUnique(5, 1, 21);
const sid sidBuiltinDomain(5, 1, 32);
const sid sidBuiltinAdminUser(5, 2, 32, 500);
const sid sidBuiltinGuestUser(5, 2, 32, 501);
const sid sidBuiltinAdministrators(5, 2, 32, 544);
const sid sidBuiltinUsers(5, 2, 32, 545);
const sid sidBuiltinGuests(5, 2, 32, 546);
const sid sidBuiltinPowerUsers(5, 2, 32, 547);
const sid sidBuiltinAccountOps(5, 2, 32, 548);
const sid sidBuiltinSystemOps(5, 2, 32, 549);
const sid sidBuiltinPrintOps(5, 2, 32, 550);
const sid sidBuiltinBackupOps(5, 2, 32, 551);
const sid sidBuiltinReplicator(5, 2, 32, 552);
const sid sidBuiltinRasServers(5, 2, 32, 553);
const sid sidBuiltinPreW2KAccess(5, 2, 32, 554);

}  // namespace trusec
