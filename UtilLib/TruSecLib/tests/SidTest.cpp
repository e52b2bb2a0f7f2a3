/*
 * Checks the sid class against the SID functions of Windows. Reference identifiers come from the
 * system, parsed from text or built from an authority, or are laid out byte by byte where an
 * unusual count or revision is wanted. What a sid gives through MakePSID and StoreSid is compared
 * with them by EqualSid or byte for byte. Refusals are caught with Raised and checked by error
 * code, and in places by the needed length or the first hop's message.
 */
#include "UtilLib/TruSecLib/tests/TestSupport.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace trusec;
using trusec_test::Bytes;
using trusec_test::LastErrorSentinel;
using trusec_test::Raised;
using trusec_test::SidFromString;

namespace {

// Pairs a library constant with the text from which the system builds the same identifier. The
// count is written out separately because it also decides whether the fallback builder may be
// used.
struct ConstantCase {
    const sid* value;
    const wchar_t* text;
    DWORD count;
};

// Holds addresses and not copies, so setting up the table reads none of the constants.
const ConstantCase Constants[] = {
    {&sidNull, L"S-1-0-0", 1},
    {&sidWorld, L"S-1-1-0", 1},
    {&sidLocal, L"S-1-2-0", 1},
    {&sidCreatorOwner, L"S-1-3-0", 1},
    {&sidCreatorGroup, L"S-1-3-1", 1},
    {&sidCreatorOwnerServer, L"S-1-3-2", 1},
    {&sidCreatorGroupServer, L"S-1-3-3", 1},
    {&sidNtAuthority, L"S-1-5", 0},
    {&sidDialup, L"S-1-5-1", 1},
    {&sidNetwork, L"S-1-5-2", 1},
    {&sidBatch, L"S-1-5-3", 1},
    {&sidInteractive, L"S-1-5-4", 1},
    {&sidLogonIds, L"S-1-5-5", 1},
    {&sidService, L"S-1-5-6", 1},
    {&sidAnonymous, L"S-1-5-7", 1},
    {&sidProxy, L"S-1-5-8", 1},
    {&sidEnterpriseControllers, L"S-1-5-9", 1},
    {&sidPrincipalSelf, L"S-1-5-10", 1},
    {&sidAuthenticatedUsers, L"S-1-5-11", 1},
    {&sidRestrictedCode, L"S-1-5-12", 1},
    {&sidTerminalServer, L"S-1-5-13", 1},
    {&sidLocalSystem, L"S-1-5-18", 1},
    {&sidNtNonUnique, L"S-1-5-21", 1},
    {&sidBuiltinDomain, L"S-1-5-32", 1},
    {&sidBuiltinAdminUser, L"S-1-5-32-500", 2},
    {&sidBuiltinGuestUser, L"S-1-5-32-501", 2},
    {&sidBuiltinAdministrators, L"S-1-5-32-544", 2},
    {&sidBuiltinUsers, L"S-1-5-32-545", 2},
    {&sidBuiltinGuests, L"S-1-5-32-546", 2},
    {&sidBuiltinPowerUsers, L"S-1-5-32-547", 2},
    {&sidBuiltinAccountOps, L"S-1-5-32-548", 2},
    {&sidBuiltinSystemOps, L"S-1-5-32-549", 2},
    {&sidBuiltinPrintOps, L"S-1-5-32-550", 2},
    {&sidBuiltinBackupOps, L"S-1-5-32-551", 2},
    {&sidBuiltinReplicator, L"S-1-5-32-552", 2},
    {&sidBuiltinRasServers, L"S-1-5-32-553", 2},
    {&sidBuiltinPreW2KAccess, L"S-1-5-32-554", 2},
};

// A SID laid out by hand, so counts that Windows would refuse to build can be tried.
std::vector<BYTE> RawSid(BYTE count, BYTE revision = SID_REVISION)
{
    // A SID is an 8-byte head (revision, count, six authority bytes) followed by 4 bytes for each
    // sub-authority, so 15 of them take 68 bytes and 16 take 72.
    std::vector<BYTE> bytes(8 + 4 * size_t(count));
    bytes[0] = revision;
    bytes[1] = count;
    bytes[7] = 5;  // NT authority
    // Sub-authorities are little-endian, so setting the low byte is enough: they become 1, 2, 3
    // and so on, and index 14 holds 15.
    for (BYTE i = 0; i < count; ++i)
        bytes[8 + 4 * i] = BYTE(i + 1);
    return bytes;
}

// What AllocateAndInitializeSid hands out goes back through FreeSid.
struct FreeSidDeleter {
    void operator()(PSID p) const { ::FreeSid(p); }
};

// Wine's ConvertStringSidToSidW refuses identifiers without sub-authorities
// ("S-1-5"); the system's other builder makes them.
win32::UniqueLocalMemory AuthorityOnlySid(ULONGLONG authority)
{
    SID_IDENTIFIER_AUTHORITY value = {};
    // The authority is stored with its high byte first, so the low byte goes to index 5: authority
    // 5 becomes 0, 0, 0, 0, 0, 5. Bits above the 48th are dropped.
    for (int i = 5; i >= 0; --i, authority >>= 8)
        value.Value[i] = BYTE(authority & 0xFF);
    PSID allocated = nullptr;
    ::SetLastError(LastErrorSentinel);
    if (!::AllocateAndInitializeSid(&value, 0, 0, 0, 0, 0, 0, 0, 0, 0, &allocated))
        return {};
    // This memory has to go back through FreeSid, while the returned owner holds LocalAlloc
    // memory, so the identifier is copied and the first allocation is released on every way out.
    const std::unique_ptr<void, FreeSidDeleter> owned(allocated);
    const DWORD length = ::GetLengthSid(allocated);
    win32::UniqueLocalMemory copy(::LocalAlloc(LMEM_FIXED, length));
    // If the copy fails, the owner frees its block and the caller gets an empty result.
    if (!copy || !::CopySid(length, copy.get(), allocated))
        return {};
    return copy;
}

}  // namespace

TEST(Sid, ConstantsEqualTheSystemsOwnIdentifiers)
{
    // Has to be changed together with the table; it catches a row lost or added by mistake.
    EXPECT_EQ(37u, sizeof(Constants) / sizeof(Constants[0]));
    for (const ConstantCase& c : Constants) {
        SCOPED_TRACE(c.text);
        win32::UniqueLocalMemory expected = SidFromString(c.text);
        // The fallback is limited to rows without sub-authorities, of which sidNtAuthority is the
        // one in the table. Any other text the system refuses still stops the test.
        if (!expected && c.count == 0)
            expected = AuthorityOnlySid(c.value->GetAuthority());
        ASSERT_TRUE(expected) << ::GetLastError();
        EXPECT_TRUE(c.value->IsValid());
        EXPECT_EQ(c.count, c.value->GetSubAuthorityCount());
        EXPECT_EQ(::GetLengthSid(expected.get()), c.value->GetLength());
        // The Windows form is built in a copy, so the shared constant is not the object asked for
        // it.
        sid copy(*c.value);
        EXPECT_TRUE(::EqualSid(copy.MakePSID(), expected.get()));
        std::vector<BYTE> stored(c.value->GetLength());
        c.value->StoreSid(stored.data(), DWORD(stored.size()));
        // MakePSID and StoreSid are separate ways out of the class, so the stored bytes are
        // compared as well.
        EXPECT_EQ(Bytes(expected.get(), ::GetLengthSid(expected.get())), stored);
    }
    EXPECT_FALSE(NoSid.IsValid());
}

TEST(Sid, EveryoneBuiltFromValuesIsTheWellKnownSid)
{
    BYTE world[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(world);
    ASSERT_TRUE(::CreateWellKnownSid(WinWorldSid, nullptr, world, &size));
    // The arguments are the authority, the count and then the sub-authorities, so this is S-1-1-0.
    sid everyone(1, 1, 0);
    EXPECT_TRUE(::EqualSid(everyone.MakePSID(), world));
    sid read;
    read = static_cast<PSID>(world);
    EXPECT_TRUE(read == everyone);
    EXPECT_FALSE(read != everyone);
}

TEST(Sid, OrdersByAuthorityThenCountThenSubAuthorities)
{
    struct Case {
        sid a, b;
        bool less;
    };
    // S-1-5-99 sorts before S-1-5-1-1 because one sub-authority is fewer than two, although 99 is
    // greater than 1. An authority of 0x010000000000 has 32 low bits of zero, so comparing just
    // those would put it before 0xFFFFFFFF. As a signed number 0x80000000 would be negative and
    // sort before 1. Equal values must answer false, as a strict ordering needs.
    const Case cases[] = {
        {sid(5, 0), sid(5, 1, 18), true},
        {sid(5, 1, 18), sid(5, 1, 32), true},
        {sid(5, 1, 32), sid(5, 1, 18), false},
        {sid(5, 1, 32), sid(5, 2, 32, 544), true},
        // The count decides before the values do.
        {sid(5, 1, 99), sid(5, 2, 1, 1), true},
        {sid(1, 1, 0), sid(5, 0), true},
        // Authorities compare as 48-bit numbers, sub-authorities unsigned.
        {sid(0x010000000000ull, 0), sid(0xFFFFFFFFull, 0), false},
        {sid(0xFFFFFFFFull, 0), sid(0x010000000000ull, 0), true},
        {sid(5, 1, 0x80000000u), sid(5, 1, 1), false},
        {sid(5, 1, 1), sid(5, 1, 0x80000000u), true},
        {sid(5, 2, 32, 544), sid(5, 2, 32, 544), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.less, c.a < c.b) << c.a.GetAuthority() << "/" << c.a.GetSubAuthorityCount() << " vs "
                                     << c.b.GetAuthority() << "/" << c.b.GetSubAuthorityCount();
    }
    EXPECT_TRUE(sid(5, 2, 32, 544) == sidBuiltinAdministrators);
    // The shared first value is not enough for equality: a further sub-authority of 0 makes a
    // different identifier.
    EXPECT_TRUE(sid(5, 1, 5) != sid(5, 2, 5, 0));
    EXPECT_TRUE(sid(5, 1, 5) != sid(4, 1, 5));
}

TEST(Sid, AcceptsFifteenSubAuthoritiesFromWindows)
{
    // Fifteen is the most sub-authorities IsValidSid accepts, and more than the eight that the
    // constructor takes, so such a value has to come in by assignment.
    std::vector<BYTE> raw = RawSid(15);
    ASSERT_TRUE(::IsValidSid(raw.data()));
    sid value;
    value = static_cast<PSID>(raw.data());
    EXPECT_EQ(15u, value.GetSubAuthorityCount());
    EXPECT_EQ(15u, value.GetSubAuthority(14));
    EXPECT_TRUE(value == value);

    // Writing it back goes through InitializeSid, which Wine refuses for 15
    // sub-authorities (Windows allows up to 15): follow what the system does.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    // The system is asked directly first, with the same count, so the expected outcome of StoreSid
    // is known before it is called.
    std::vector<BYTE> probe(raw.size());
    const bool systemTakesFifteen = ::InitializeSid(probe.data(), &nt, 15) != FALSE;
    std::vector<BYTE> stored(value.GetLength());
    const ExPtr e = Raised([&] { value.StoreSid(stored.data(), DWORD(stored.size())); });
    if (systemTakesFifteen) {
        EXPECT_FALSE(e);
        EXPECT_EQ(raw, stored);
        EXPECT_TRUE(value.IsValid());
    } else {
        ASSERT_TRUE(e);
        EXPECT_EQ(errInvalidSid, e->GetErr());
        EXPECT_FALSE(value.IsValid());
    }
}

TEST(Sid, RefusesIdentifiersItCannotHold)
{
    // Sixteen sub-authorities: Windows calls it invalid before the count is looked at.
    std::vector<BYTE> tooMany = RawSid(16);
    // Starts as a valid identifier, so the check below shows that a refused assignment leaves the
    // object invalid and not with its old value.
    sid value(5, 1, 18);
    ExPtr e = Raised([&] { value = static_cast<PSID>(tooMany.data()); });
    ASSERT_TRUE(e);
    // Which code comes depends on whether validity or the count is checked first; both are
    // accepted.
    EXPECT_TRUE(e->GetErr() == errInvalidSid || e->GetErr() == errTooManySubAuths) << e->GetErr();
    EXPECT_FALSE(value.IsValid());

    // The count is fine here and the revision is 2, where Windows accepts SID_REVISION, which is
    // 1, so the revision is the sole reason for the refusal.
    std::vector<BYTE> badRevision = RawSid(1, 2);
    e = Raised([&] { value = static_cast<PSID>(badRevision.data()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidSid, e->GetErr());
    EXPECT_STREQ(L"sid::operator=( PSID ): invalid SID passed in", e->GetHop(0).message);

    // Only eight values can be given, so a larger count is not taken.
    e = Raised([] { sid(5, 9); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errTooManySubAuths, e->GetErr());
    EXPECT_FALSE(Raised([] { sid(5, 8, 1, 2, 3, 4, 5, 6, 7, 8); }));
}

TEST(Sid, StoreSidNeedsTheFullLength)
{
    const sid admins(5, 2, 32, 544);
    const DWORD length = admins.GetLength();
    // Two sub-authorities need 8 + 2 * 4 = 16 bytes.
    EXPECT_EQ(::GetSidLengthRequired(2), length);
    std::vector<BYTE> buffer(length, 0xCC);

    // With 15 of 16 bytes the call must raise before it writes, leaving the 0xCC fill whole, and
    // report 16 as the length needed.
    const ExPtr e = Raised([&] { admins.StoreSid(buffer.data(), length - 1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errBufferTooSmall, e->GetErr());
    EXPECT_EQ(length, e->GetData());
    EXPECT_EQ(std::vector<BYTE>(length, 0xCC), buffer);

    admins.StoreSid(buffer.data(), length);
    const win32::UniqueLocalMemory expected = SidFromString(L"S-1-5-32-544");
    EXPECT_TRUE(::EqualSid(buffer.data(), expected.get()));
}

TEST(Sid, InvalidIdentifierRaisesEverywhereButIsValid)
{
    sid empty;
    const sid other(1, 1, 0);
    EXPECT_FALSE(empty.IsValid());
    struct Case {
        std::function<void()> call;
        const wchar_t* message;
    };
    BYTE buffer[SECURITY_MAX_SID_SIZE];
    // The empty identifier stands on the left of == and on the right of != and <, so an operator
    // that checked just one side would be noticed. Each call is expected to name itself in the
    // first hop.
    const Case cases[] = {
        {[&] { empty.StoreSid(buffer, sizeof(buffer)); }, L"sid::StoreSid(): invalid SID"},
        {[&] { empty.MakePSID(); }, L"sid::MakePSID(): invalid SID"},
        {[&] { (void)(empty == other); }, L"sid::operator==( sid ): invalid SID"},
        {[&] { (void)(other != empty); }, L"sid::operator!=( sid ): invalid SID"},
        {[&] { (void)(other < empty); }, L"sid::operator<( sid ): invalid SID"},
    };
    for (const Case& c : cases) {
        const ExPtr e = Raised(c.call);
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(errInvalidSid, e->GetErr());
        EXPECT_STREQ(c.message, e->GetHop(0).message);
    }
}

TEST(Sid, WindowsFormIsKeptUntilTheValueChanges)
{
    sid value(5, 1, 18);
    // The same address from a second call shows that the form was kept and not built again.
    const PSID first = value.MakePSID();
    EXPECT_EQ(first, value.MakePSID());
    // Assigning its own Windows form changes nothing.
    value = first;
    EXPECT_EQ(first, value.MakePSID());
    EXPECT_TRUE(value == sidLocalSystem);

    value = sidWorld;
    // After the value changes, first may point to released memory and must not be read. The new
    // form is compared by content and not by address, since an allocator may hand out the same
    // address again.
    const PSID second = value.MakePSID();
    const win32::UniqueLocalMemory world = SidFromString(L"S-1-1-0");
    EXPECT_TRUE(::EqualSid(second, world.get()));
    // A copy has its own form.
    sid copy(value);
    // Forms shared between two objects would be left dangling when one of them changed or was
    // destroyed.
    EXPECT_NE(second, copy.MakePSID());
}
