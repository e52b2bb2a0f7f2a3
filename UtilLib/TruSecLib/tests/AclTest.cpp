/*
 * Checks access lists and their entries, mostly by comparing what they store with what Windows
 * builds from the same data. Tables of Entry rows feed two paths: Build fills an acl, and
 * BuildWithSystem calls the system's ACL functions; Store then turns the acl into bytes for the
 * comparison. Other tests cover sorting, merging, insertion, object entries, and the errors raised
 * for short buffers, invalid entries and unsupported types. Where order matters, each entry
 * carries a distinct mask that identifies it afterwards.
 */
#include "UtilLib/TruSecLib/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace trusec;
using trusec_test::Bytes;
using trusec_test::HopMessages;
using trusec_test::LastErrorSentinel;
using trusec_test::Raised;

namespace {

// Two different non-null values, since Build passes GUID_NULL to mean that an entry has no GUID.
const GUID GuidA = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const GUID GuidB = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {8, 7, 6, 5, 4, 3, 2, 1}};

// One access entry in neutral form, usable by both builders. A null GUID pointer means the field
// is absent; the others must point to objects that outlive the row, as the constants above do.
struct Entry {
    BYTE type;
    BYTE flags;  // AceFlags as Windows writes them: inheritance and audit bits together
    ACCESS_MASK mask;
    sid trustee;
    const GUID* objectType;
    const GUID* inheritedObjectType;
};

// Appends the rows in order. AddAce takes audit and inheritance bits separately, so the combined
// byte is split: FAILED_ACCESS_ACE_FLAG | CONTAINER_INHERIT_ACE, 0x82, is passed as 0x80 and 0x02.
acl Build(const std::vector<Entry>& entries)
{
    acl list;
    for (const Entry& e : entries)
        list.AddAce(acl::End, e.type, e.flags & ace::AuditFlagsMask, e.flags & ace::InheritanceFlagsMask, e.mask,
            e.trustee, e.objectType ? *e.objectType : GUID_NULL,
            e.inheritedObjectType ? *e.inheritedObjectType : GUID_NULL);
    return list;
}

// The four object types have consecutive values, 5 to 8, so a range test is enough.
bool IsObjectType(BYTE type)
{
    return type >= ACCESS_ALLOWED_OBJECT_ACE_TYPE && type <= SYSTEM_ALARM_OBJECT_ACE_TYPE;
}

// Wine has no object-entry functions (ERROR_INVALID_FUNCTION): lay the entry
// out from the documented structure and add it with the generic AddAce.
BOOL AddObjectAceByHand(PACL pacl, DWORD revision, const Entry& e, PSID psid)
{
    // Room for the largest case, with both GUIDs. The vector starts zeroed, which the flag
    // settings below rely on because they only add bits.
    std::vector<BYTE> bytes(sizeof(ACCESS_ALLOWED_OBJECT_ACE) + ::GetLengthSid(psid));
    auto* entry = reinterpret_cast<ACCESS_ALLOWED_OBJECT_ACE*>(bytes.data());
    entry->Header.AceType = e.type;
    entry->Header.AceFlags = e.flags;
    entry->Mask = e.mask;
    // The GUIDs are packed: an absent one leaves no gap, and whatever follows moves up. Writing
    // therefore goes through a moving pointer instead of the structure's fixed fields.
    BYTE* next = reinterpret_cast<BYTE*>(&entry->ObjectType);
    if (e.objectType) {
        entry->Flags |= ACE_OBJECT_TYPE_PRESENT;
        std::memcpy(next, e.objectType, sizeof(GUID));
        next += sizeof(GUID);
    }
    if (e.inheritedObjectType) {
        entry->Flags |= ACE_INHERITED_OBJECT_TYPE_PRESENT;
        std::memcpy(next, e.inheritedObjectType, sizeof(GUID));
        next += sizeof(GUID);
    }
    ::CopySid(::GetLengthSid(psid), next, psid);
    next += ::GetLengthSid(psid);
    // The size is what was really written, not the allocation. One GUID and a 16-byte SID give 12
    // + 16 + 16 = 44.
    entry->Header.AceSize = WORD(next - bytes.data());
    // MAXDWORD as the index appends the entry at the end of the list.
    return ::AddAce(pacl, revision, MAXDWORD, bytes.data(), entry->Header.AceSize);
}

// The same entries added by the system's own ACL functions.
std::vector<BYTE> BuildWithSystem(const std::vector<Entry>& entries, DWORD size, DWORD revision)
{
    // Store uses the same fill value, so a byte that only one side writes shows up as a
    // difference.
    std::vector<BYTE> buffer(size, 0xCC);
    PACL pacl = reinterpret_cast<PACL>(buffer.data());
    EXPECT_TRUE(::InitializeAcl(pacl, size, revision));
    for (const Entry& e : entries) {
        // MakePSID is not const, so the constant row needs a copy. The copy owns the memory behind
        // psid and has to live until the entry has been added.
        sid trustee(e.trustee);
        const PSID psid = trustee.MakePSID();
        // The system functions take inheritance bits as flags but the audit bits as two separate
        // BOOL values.
        const BYTE inherit = e.flags & ace::InheritanceFlagsMask;
        const BOOL success = (e.flags & SUCCESSFUL_ACCESS_ACE_FLAG) != 0;
        const BOOL failure = (e.flags & FAILED_ACCESS_ACE_FLAG) != 0;
        GUID* object = const_cast<GUID*>(e.objectType);
        GUID* inherited = const_cast<GUID*>(e.inheritedObjectType);
        BOOL ok = FALSE;
        ::SetLastError(LastErrorSentinel);
        // A type without a case here keeps ok at FALSE and so fails the expectation below.
        switch (e.type) {
        case ACCESS_ALLOWED_ACE_TYPE:
            ok = ::AddAccessAllowedAceEx(pacl, revision, inherit, e.mask, psid);
            break;
        case ACCESS_DENIED_ACE_TYPE:
            ok = ::AddAccessDeniedAceEx(pacl, revision, inherit, e.mask, psid);
            break;
        case SYSTEM_AUDIT_ACE_TYPE:
            ok = ::AddAuditAccessAceEx(pacl, revision, inherit, e.mask, psid, success, failure);
            break;
        case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
            ok = ::AddAccessAllowedObjectAce(pacl, revision, inherit, e.mask, object, inherited, psid);
            break;
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
            ok = ::AddAccessDeniedObjectAce(pacl, revision, inherit, e.mask, object, inherited, psid);
            break;
        case SYSTEM_AUDIT_OBJECT_ACE_TYPE:
            ok = ::AddAuditAccessObjectAce(pacl, revision, inherit, e.mask, object, inherited, psid, success, failure);
            break;
        }
        // Only this one error on an object type leads to the manual layout; other failures are
        // left for the expectation to report. Setting the last error before the call keeps a stale
        // code from triggering the fallback.
        if (!ok && ::GetLastError() == ERROR_INVALID_FUNCTION && IsObjectType(e.type)) {
            ::SetLastError(LastErrorSentinel);
            ok = AddObjectAceByHand(pacl, revision, e, psid);
        }
        EXPECT_TRUE(ok) << "type " << int(e.type) << " error " << ::GetLastError();
    }
    return buffer;
}

// The buffer is exactly GetTotalLength() bytes, spare bytes included, so StoreAcl has no slack to
// hide a wrong size.
std::vector<BYTE> Store(const acl& list)
{
    std::vector<BYTE> buffer(list.GetTotalLength(), 0xCC);
    list.StoreAcl(reinterpret_cast<PACL>(buffer.data()), DWORD(buffer.size()));
    return buffer;
}

// These are copied during dynamic initialisation from constants in another source file. That works
// in whatever order the files are initialised, because the originals are constant-initialised.
const sid Everyone = sidWorld;
const sid Users = sidBuiltinUsers;
const sid Admins = sidBuiltinAdministrators;
const sid System = sidLocalSystem;

}  // namespace

TEST(Acl, StoredBytesEqualTheSystemsOwnAcl)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    // Together the rows cover plain, inheritable, audit and object entries. The last case mixes
    // plain and object entries, and its rows carry the first GUID, the second, both or neither.
    const Case cases[] = {
        {"allow and deny",
            {{ACCESS_DENIED_ACE_TYPE, 0, GENERIC_WRITE, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 0x13019F, Everyone, nullptr, nullptr}}},
        {"inheritance flags",
            {{ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, Admins, nullptr,
                 nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE, FILE_GENERIC_READ, sidCreatorOwner,
                    nullptr, nullptr},
                {ACCESS_DENIED_ACE_TYPE, INHERITED_ACE, DELETE, sidNtAuthority, nullptr, nullptr}}},
        {"audit",
            {{SYSTEM_AUDIT_ACE_TYPE, SUCCESSFUL_ACCESS_ACE_FLAG | FAILED_ACCESS_ACE_FLAG, FILE_ALL_ACCESS, Everyone,
                 nullptr, nullptr},
                {SYSTEM_AUDIT_ACE_TYPE, FAILED_ACCESS_ACE_FLAG | CONTAINER_INHERIT_ACE, FILE_GENERIC_WRITE, System,
                    nullptr, nullptr}}},
        {"object entries",
            {{ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0x100, Users, &GuidA, nullptr},
                {ACCESS_DENIED_OBJECT_ACE_TYPE, CONTAINER_INHERIT_ACE, 0x20, Everyone, nullptr, &GuidB},
                {ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0x30, Admins, &GuidB, &GuidA},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 0x1, System, nullptr, nullptr},
                {SYSTEM_AUDIT_OBJECT_ACE_TYPE, SUCCESSFUL_ACCESS_ACE_FLAG, 0x10, Everyone, &GuidA, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const acl list = Build(c.entries);
        ASSERT_TRUE(list.IsValid());
        const std::vector<BYTE> ours = Store(list);
        // Size and revision are taken from our list, so that the two headers can match; the
        // comparison then covers the header and the entries.
        const std::vector<BYTE> system = BuildWithSystem(c.entries, list.GetTotalLength(), list.GetRevision());
        EXPECT_EQ(system, ours);

        // Read back, it stores the same bytes again.
        acl read;
        // Reading starts from the system's bytes, not ours, so an error shared by our writer and
        // reader would not cancel out.
        read = reinterpret_cast<PACL>(const_cast<BYTE*>(system.data()));
        EXPECT_EQ(c.entries.size(), read.GetCount());
        // The system buffer was made to fit exactly, so nothing may be left over.
        EXPECT_EQ(0u, read.GetSpareBytes());
        EXPECT_EQ(system, Store(read));
    }
}

TEST(Acl, EmptyListStoresAsBareHeader)
{
    const acl empty;
    // An ACL header takes 8 bytes, and an empty list adds nothing to it.
    EXPECT_EQ(8u, empty.GetLength());
    const std::vector<BYTE> bytes = Store(empty);
    ASSERT_EQ(8u, bytes.size());
    const ACL* header = reinterpret_cast<const ACL*>(bytes.data());
    EXPECT_EQ(ACL_REVISION, header->AclRevision);
    EXPECT_EQ(8, header->AclSize);
    EXPECT_EQ(0, header->AceCount);
    EXPECT_EQ(BuildWithSystem({}, 8, ACL_REVISION), bytes);
}

TEST(Acl, FreeBytesOfAReadListAreKept)
{
    const std::vector<Entry> entries = {{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_READ, Everyone, nullptr, nullptr}};
    const DWORD used = Build(entries).GetLength();
    // The header's size field covers 16 bytes more than the entry needs. Here used is 8 + 8 + 12 =
    // 28, so the total is 44.
    const std::vector<BYTE> system = BuildWithSystem(entries, used + 16, ACL_REVISION);
    acl read;
    read = reinterpret_cast<PACL>(const_cast<BYTE*>(system.data()));
    EXPECT_EQ(16u, read.GetSpareBytes());
    EXPECT_EQ(used + 16, read.GetTotalLength());

    std::vector<BYTE> stored = Store(read);
    ACL_SIZE_INFORMATION info = {};
    ASSERT_TRUE(::GetAclInformation(reinterpret_cast<PACL>(stored.data()), &info, sizeof(info), AclSizeInformation));
    EXPECT_EQ(16u, info.AclBytesFree);
    EXPECT_EQ(1u, info.AceCount);
    // Only the used part is compared; the content of the free bytes carries no meaning.
    EXPECT_EQ(Bytes(system.data(), used), Bytes(stored.data(), used));
}

TEST(Acl, StoreAclChecksSizeAndValidity)
{
    acl list = Build({{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_ALL, Admins, nullptr, nullptr}});
    const DWORD total = list.GetTotalLength();
    std::vector<BYTE> buffer(total, 0xCC);
    // The list takes 8 + 8 + 16 = 32 bytes, so 31 are offered. The error must report 32 as the
    // size needed.
    ExPtr e = Raised([&] { list.StoreAcl(reinterpret_cast<PACL>(buffer.data()), total - 1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errBufferTooSmall, e->GetErr());
    EXPECT_EQ(total, e->GetData());
    // The fill is still complete, so the size check came before the first write.
    EXPECT_EQ(std::vector<BYTE>(total, 0xCC), buffer);

    // An ACL can hold at most 65535 bytes.
    list.SetSpareBytes(0x10000 - list.GetLength());
    // The spare bytes were chosen to bring the total to 65536, one more than the 16-bit size field
    // can hold.
    EXPECT_FALSE(list.IsValid());
    // The size passed is far larger than the real buffer, so this call depends on the validity
    // check raising before anything is written.
    e = Raised([&] { list.StoreAcl(reinterpret_cast<PACL>(buffer.data()), 0x20000); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidAcl, e->GetErr());
    EXPECT_STREQ(L"acl::StoreAcl(): invalid ACL", e->GetHop(0).message);
    list.SetSpareBytes(0xFFFF - list.GetLength());
    EXPECT_TRUE(list.IsValid());

    // An entry without a valid trustee makes the list invalid; assignment refuses it.
    acl broken;
    // Adding an invalid entry is allowed; the defect comes to light in IsValid and when the list
    // is assigned.
    broken.AddAce(acl::End, ace(ACCESS_ALLOWED_ACE_TYPE, 0, 0, 1, NoSid));
    EXPECT_FALSE(broken.IsValid());
    acl target;
    e = Raised([&] { target = broken; });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidAcl, e->GetErr());
}

TEST(Acl, AddAceInsertsBeforeTheIndexOrAppends)
{
    // The masks trace the insertions: [1], then [1, 2] because index 5 lies past the end, then [3,
    // 1, 2], then [3, 4, 1, 2].
    acl list;
    list.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 1, Everyone);
    list.AddAce(5, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 2, Everyone);
    list.AddAce(0, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 3, Everyone);
    list.AddAce(1, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 4, Everyone);
    ASSERT_EQ(4u, list.GetCount());
    const ACCESS_MASK expected[] = {3, 4, 1, 2};
    for (DWORD i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], list.GetAce(i).GetMask());
    // Reading is stricter than inserting: an index equal to the count raises instead of meaning
    // the end.
    const ExPtr e = Raised([&] { list.GetAce(4); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidAceIndex, e->GetErr());
}

TEST(Acl, SortCanonicalOrdersEntries)
{
    struct Case {
        const char* name;
        std::vector<Entry> input;
        std::vector<ACCESS_MASK> expectedMasks;  // masks tag the entries
    };
    // Rows are given out of order, and the expected masks show where each one ends up. Explicit
    // entries come first, ordered by type, then trustee, then with inherit-only entries behind
    // effective ones. The trustee order is that of sid::operator<: Everyone (authority 1), System
    // (one subauthority), Users (two). The last two cases need a stable sort, and inherited
    // entries must not be reordered even when an allowed one precedes a denied one, because their
    // order reflects the levels they were inherited from.
    const Case cases[] = {
        {"denied before allowed",
            {{ACCESS_ALLOWED_ACE_TYPE, 0, 1, Everyone, nullptr, nullptr},
                {ACCESS_DENIED_ACE_TYPE, 0, 2, Users, nullptr, nullptr}},
            {2, 1}},
        {"explicit before inherited",
            {{ACCESS_DENIED_ACE_TYPE, INHERITED_ACE, 1, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 2, Everyone, nullptr, nullptr}},
            {2, 1}},
        {"type rank: denied, denied object, allowed, allowed object, audit, alarm, audit object",
            {{SYSTEM_AUDIT_OBJECT_ACE_TYPE, 0, 7, Everyone, &GuidA, nullptr},
                {SYSTEM_ALARM_ACE_TYPE, 0, 6, Everyone, nullptr, nullptr},
                {SYSTEM_AUDIT_ACE_TYPE, 0, 5, Everyone, nullptr, nullptr},
                {ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 4, Everyone, &GuidA, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 3, Everyone, nullptr, nullptr},
                {ACCESS_DENIED_OBJECT_ACE_TYPE, 0, 2, Everyone, &GuidA, nullptr},
                {ACCESS_DENIED_ACE_TYPE, 0, 1, Everyone, nullptr, nullptr}},
            {1, 2, 3, 4, 5, 6, 7}},
        {"same type by trustee",
            {{ACCESS_ALLOWED_ACE_TYPE, 0, 1, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 2, System, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 3, Everyone, nullptr, nullptr}},
            {3, 2, 1}},
        {"inherit-only after the effective entry",
            {{ACCESS_ALLOWED_ACE_TYPE, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE, 1, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE, 2, Users, nullptr, nullptr}},
            {2, 1}},
        {"equal entries keep their order",
            {{ACCESS_ALLOWED_ACE_TYPE, 0, 1, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 2, Users, nullptr, nullptr},
                {ACCESS_DENIED_ACE_TYPE, 0, 3, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 4, Users, nullptr, nullptr}},
            {3, 1, 2, 4}},
        {"inherited entries keep their order",
            {{ACCESS_ALLOWED_ACE_TYPE, INHERITED_ACE, 1, Everyone, nullptr, nullptr},
                {ACCESS_DENIED_ACE_TYPE, INHERITED_ACE, 2, Users, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, 0, 3, System, nullptr, nullptr},
                {ACCESS_ALLOWED_ACE_TYPE, INHERITED_ACE, 4, Admins, nullptr, nullptr},
                {ACCESS_DENIED_ACE_TYPE, 0, 5, Everyone, nullptr, nullptr}},
            {5, 3, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acl list = Build(c.input);
        list.SortCanonical();
        std::vector<ACCESS_MASK> masks;
        for (DWORD i = 0; i < list.GetCount(); ++i)
            masks.push_back(list.GetAce(i).GetMask());
        EXPECT_EQ(c.expectedMasks, masks);
    }
}

TEST(Acl, MergeDuplicatesJoinsMasksOfEqualEntries)
{
    // Entries with equal type, flags, trustee and GUIDs are spread through the list, with others
    // in between, so merging only neighbours would fail.
    acl list = Build({{ACCESS_ALLOWED_ACE_TYPE, 0, 0x1, Everyone, nullptr, nullptr},
        {ACCESS_DENIED_ACE_TYPE, 0, 0x8, Everyone, nullptr, nullptr},
        {ACCESS_ALLOWED_ACE_TYPE, 0, 0x2, Everyone, nullptr, nullptr},
        {ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE, 0x4, Everyone, nullptr, nullptr},
        {ACCESS_ALLOWED_ACE_TYPE, 0, 0x10, Users, nullptr, nullptr},
        {ACCESS_ALLOWED_ACE_TYPE, 0, 0x20, Everyone, nullptr, nullptr},
        {ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0x40, Everyone, &GuidA, nullptr},
        {ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0x80, Everyone, &GuidB, nullptr},
        {ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0x100, Everyone, &GuidA, nullptr}});
    list.MergeDuplicates();
    std::vector<ACCESS_MASK> masks;
    for (DWORD i = 0; i < list.GetCount(); ++i)
        masks.push_back(list.GetAce(i).GetMask());
    // Each group stays at the place of its first member: 0x1 | 0x2 | 0x20 = 0x23 and 0x40 | 0x100
    // = 0x140. The denied entry, the inheritable one, the one for Users and the one with GuidB
    // each differ in one respect and stay separate.
    EXPECT_EQ((std::vector<ACCESS_MASK> {0x23, 0x8, 0x4, 0x10, 0x140, 0x80}), masks);
}

TEST(Ace, ObjectTypeTurnsAnEntryIntoItsObjectForm)
{
    ace entry(ACCESS_DENIED_ACE_TYPE, 0, 0, 1, Users);
    EXPECT_FALSE(entry.IsObjectAce());
    // A plain entry has 8 bytes before the trustee. The object form has 12, plus 16 for each GUID
    // present, so with a 16-byte SID the lengths in this test are 24, 44 and 60.
    EXPECT_EQ(8u + Users.GetLength(), entry.GetLength());
    entry.SetInheritedObjectType(GuidB);
    // Setting either GUID is enough to change the type, and the entry remains a denying one.
    EXPECT_EQ(ACCESS_DENIED_OBJECT_ACE_TYPE, entry.GetType());
    EXPECT_EQ(DWORD(ACE_INHERITED_OBJECT_TYPE_PRESENT), entry.GetObjectFlags());
    EXPECT_EQ(12u + 16u + Users.GetLength(), entry.GetLength());
    entry.SetObjectType(GuidA);
    EXPECT_EQ(ACCESS_DENIED_OBJECT_ACE_TYPE, entry.GetType());
    EXPECT_EQ(12u + 32u + Users.GetLength(), entry.GetLength());

    acl list;
    list.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 1, Users);
    // The list's revision follows its contents: a single object entry raises it from ACL_REVISION
    // to ACL_REVISION_DS.
    EXPECT_EQ(ACL_REVISION, list.GetRevision());
    list.AddAce(acl::End, entry);
    EXPECT_EQ(ACL_REVISION_DS, list.GetRevision());
}

TEST(Ace, RefusesTypesItDoesNotModel)
{
    // The compound type and the types past 8 have layouts of their own.
    for (BYTE type : {BYTE(ACCESS_ALLOWED_COMPOUND_ACE_TYPE), BYTE(9), BYTE(0x11)}) {
        SCOPED_TRACE(int(type));
        ExPtr e = Raised([&] { ace(type, 0, 0, 1, Everyone); });
        ASSERT_TRUE(e);
        EXPECT_EQ(errInvalidAce, e->GetErr());

        // The same type inside a Windows ACL: the list refuses it and stays empty.
        std::vector<BYTE> bytes(sizeof(ACL) + 8 + 12);
        ACL* header = reinterpret_cast<ACL*>(bytes.data());
        header->AclRevision = ACL_REVISION;
        header->AclSize = WORD(bytes.size());
        header->AceCount = 1;
        ACE_HEADER* entry = reinterpret_cast<ACE_HEADER*>(bytes.data() + sizeof(ACL));
        entry->AceType = type;
        entry->AceSize = 8 + 12;
        sid(sidWorld).StoreSid(bytes.data() + sizeof(ACL) + 8, 12);
        acl list;
        // Starts with one entry, so the final count of 0 shows that a failed assignment also
        // discards the earlier contents.
        list.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 1, Everyone);
        e = Raised([&] { list = header; });
        ASSERT_TRUE(e);
        // Either the system's own check rejects the list first or our entry reader does, depending
        // on the type and on the Windows implementation. Both outcomes are accepted, and the hop
        // is checked only when our reader refused.
        if (e->GetErr() == errInvalidAce)
            EXPECT_EQ(L"acl::operator=(ACL *): failed to add an ACE", HopMessages(*e).back());
        else
            EXPECT_EQ(errInvalidAcl, e->GetErr());  // the system itself refused the ACL
        EXPECT_EQ(0u, list.GetCount());
    }
}

TEST(Ace, RefusesAnEntryTooShortForItsTrustee)
{
    // The array really holds the whole 16-byte SID; only the size in the header claims less. The
    // refusal must therefore come from comparing that size with the trustee's length.
    BYTE bytes[8 + 16] = {};
    sid(sidBuiltinUsers).StoreSid(bytes + 8, 16);
    ACE_HEADER* header = reinterpret_cast<ACE_HEADER*>(bytes);
    header->AceType = ACCESS_ALLOWED_ACE_TYPE;
    header->AceSize = 8 + 12;  // the trustee needs 16
    ExPtr e = Raised([&] { ace entry(header); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidAce, e->GetErr());

    // With the size corrected to 24, the same bytes are accepted, so the size alone caused the
    // refusal.
    header->AceSize = sizeof(bytes);
    const ace entry(header);
    EXPECT_TRUE(entry.GetTrustee() == sidBuiltinUsers);

    // A trustee Windows calls invalid: the hop names the entry.
    bytes[8] = 7;  // SID revision
    e = Raised([&] { ace broken(header); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidSid, e->GetErr());
    EXPECT_EQ(L"ace::StoreAce(): invalid SID", HopMessages(*e).back());
}

TEST(Ace, ComparisonsNeedValidEntries)
{
    const ace valid(ACCESS_ALLOWED_ACE_TYPE, 0, 0, 1, Everyone);
    // A default-constructed entry is invalid. It stands on the right in the first comparison and
    // on the left in the second, so both operands are seen to be checked.
    const ace invalid;
    EXPECT_FALSE(invalid.IsValid());
    ExPtr e = Raised([&] { (void)(valid == invalid); });
    ASSERT_TRUE(e);
    EXPECT_STREQ(L"ace::operator==(): invalid ACE", e->GetHop(0).message);
    e = Raised([&] { (void)(invalid < valid); });
    ASSERT_TRUE(e);
    EXPECT_STREQ(L"ace::operator<(): invalid ACE type", e->GetHop(0).message);
    e = Raised([&] {
        BYTE buffer[64];
        invalid.StoreAce(buffer, sizeof(buffer));
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidAce, e->GetErr());

    // The mask is not part of equality.
    ace other(valid);
    // Entries that differ only in their mask count as equal, whereas a difference in inheritance
    // flags or trustee, tested next, makes them unequal.
    other.SetMask(0xFF);
    EXPECT_TRUE(valid == other);
    EXPECT_FALSE(valid == ace(ACCESS_ALLOWED_ACE_TYPE, 0, INHERITED_ACE, 1, Everyone));
    EXPECT_FALSE(valid == ace(ACCESS_ALLOWED_ACE_TYPE, 0, 0, 1, Users));
}

TEST(Ace, StoreAceOneByteShort)
{
    const ace entry(ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0, 1, Admins, GuidA, GuidB);
    const DWORD length = entry.GetLength();
    // The longest layout with this trustee: 12 fixed bytes, two GUIDs of 16 and a 16-byte SID make
    // 60. Offering 59 must fail and report 60.
    EXPECT_EQ(12u + 32u + 16u, length);
    std::vector<BYTE> buffer(length);
    const ExPtr e = Raised([&] { entry.StoreAce(buffer.data(), length - 1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errBufferTooSmall, e->GetErr());
    EXPECT_EQ(length, e->GetData());
    entry.StoreAce(buffer.data(), length);
    const ace back(reinterpret_cast<const ACE_HEADER*>(buffer.data()));
    EXPECT_TRUE(back == entry);
    // Checked one by one, so that GUIDs written in swapped order would be noticed.
    EXPECT_TRUE(back.GetObjectType() == GuidA);
    EXPECT_TRUE(back.GetInheritedObjectType() == GuidB);
}
