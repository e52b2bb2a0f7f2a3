/*
 * Checks the sd class against the security descriptor functions of Windows. A typical test has the
 * system parse a descriptor text, assigns the result to an sd, and turns what the sd builds back
 * into text with SdToString for comparison. An sd gives two built forms: the conversion to
 * PSECURITY_DESCRIPTOR yields an absolute one and GetSelfRelativeSD a self-relative one. Other
 * tests set owner, group and lists by hand and then look at control bits, lengths or the exception
 * caught by Raised. The tests share no state, so they can run in any order.
 */
#include "UtilLib/TruSecLib/tests/TestSupport.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <functional>

using namespace trusec;
using trusec_test::AllParts;
using trusec_test::HopMessages;
using trusec_test::Raised;
using trusec_test::SdFromString;
using trusec_test::SdToString;

namespace {

// Text that the system refuses is recorded as a non-fatal failure and gives a default-constructed
// sd, so the calling test goes on. The system's allocation is freed on return, so the returned
// object must not depend on that memory.
sd FromString(const wchar_t* text)
{
    const win32::UniqueLocalMemory psd = SdFromString(text);
    EXPECT_TRUE(psd) << ::GetLastError();
    sd descriptor;
    if (psd)
        descriptor = psd.get();
    return descriptor;
}

}  // namespace

TEST(Sd, RoundTripsThroughTheSystemsText)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* addedControl;  // what our descriptors add to the system's own text, if anything
    };
    const Case cases[] = {
        {L"O:BAG:SYD:(A;;FA;;;WD)", nullptr},
        {L"O:SYG:BAD:P(D;;FA;;;BG)(A;OICI;0x1200a9;;;BU)", nullptr},
        {L"D:P(A;;FA;;;SY)(A;ID;FR;;;WD)", nullptr},
        // An empty DACL denies everything: it stays present.
        {L"O:BAD:", nullptr},
        {L"G:SY", nullptr},
        {L"S:(AU;SAFA;FA;;;WD)", nullptr},
        {L"D:(A;;0x13019f;;;WD)S:P(AU;FA;FR;;;BA)", nullptr},
        {L"D:(A;;FA;;;S-1-5-21-1-2-3-1001)(A;CIIO;GA;;;CO)", nullptr},
        // An auto-inherited DACL also asks for auto-inheritance when written.
        {L"D:AI(A;ID;FA;;;SY)", L"D:ARAI(A;ID;FA;;;SY)"},
        {L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const win32::UniqueLocalMemory original = SdFromString(c.text);
        ASSERT_TRUE(original) << ::GetLastError();
        // Without addedControl the reference is the system's own text for its parsed descriptor,
        // not the literal, so differences between system parsers do not count against sd. The
        // auto-inherited row replaces it: D:AI is expected back as D:ARAI.
        const std::wstring expected = c.addedControl ? c.addedControl : SdToString(original.get());
        // The S:P row skips this check, since a parser that moves the protected flag to the DACL
        // gives a text that differs from the literal.
        if (!c.addedControl && std::wstring(c.text).find(L"S:P") == std::wstring::npos) {
            EXPECT_EQ(c.text, expected);  // the system's own round trip, for reference
        }
        sd descriptor;
        descriptor = original.get();
        ASSERT_TRUE(descriptor.IsValid(true));
        // The absolute and the self-relative form must both give the reference text.
        EXPECT_EQ(expected, SdToString(static_cast<PSECURITY_DESCRIPTOR>(descriptor)));
        EXPECT_EQ(expected, SdToString(descriptor.GetSelfRelativeSD()));

        // And once more through our own self-relative form.
        sd again;
        again = descriptor.GetSelfRelativeSD();
        EXPECT_EQ(expected, SdToString(static_cast<PSECURITY_DESCRIPTOR>(again)));
    }
}

TEST(Sd, ProtectedFlagsSurviveCopiesAndRebuilds)
{
    // Built by hand: Wine's text parser marks "S:P" as a protected DACL.
    sd descriptor;
    acl dacl;
    dacl.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, FILE_ALL_ACCESS, sidWorld);
    acl sacl;
    sacl.AddAce(acl::End, SYSTEM_AUDIT_ACE_TYPE, FAILED_ACCESS_ACE_FLAG, 0, FILE_ALL_ACCESS, sidWorld);
    descriptor.SetDacl(dacl);
    descriptor.SetSacl(sacl);
    descriptor.SetDaclProtected(true);
    descriptor.SetSaclProtected(true);

    // The flags first have to come through a self-relative build and a read; the copy and the
    // assigned object then start from what was read, not from the hand-built descriptor.
    sd read;
    read = descriptor.GetSelfRelativeSD();
    EXPECT_TRUE(read.IsDaclProtected());
    EXPECT_TRUE(read.IsSaclProtected());
    sd copy(read);
    sd assigned;
    assigned = read;
    for (sd* s : {&read, &copy, &assigned}) {
        // The list is filled before its first element is checked, so building the self-relative
        // form must leave the absolute one usable. Three objects in two forms make six
        // descriptors.
        for (PSECURITY_DESCRIPTOR built : {static_cast<PSECURITY_DESCRIPTOR>(*s), s->GetSelfRelativeSD()}) {
            SECURITY_DESCRIPTOR_CONTROL control = 0;
            DWORD revision = 0;
            // The bits are read by Windows from the built memory and not through sd::GetControl,
            // so this tests what was really written.
            ASSERT_TRUE(::GetSecurityDescriptorControl(built, &control, &revision));
            EXPECT_TRUE(control & SE_DACL_PROTECTED);
            EXPECT_TRUE(control & SE_SACL_PROTECTED);
            EXPECT_TRUE(control & SE_DACL_PRESENT);
            EXPECT_TRUE(control & SE_SACL_PRESENT);
        }
    }
    // Both forms of read were already built in the loop, so an old form handed out again would
    // still print D:P here. Asking for the DACL part alone keeps the protected SACL out of the
    // text.
    read.SetDaclProtected(false);
    EXPECT_EQ(L"D:(A;;FA;;;WD)", SdToString(static_cast<PSECURITY_DESCRIPTOR>(read), DACL_SECURITY_INFORMATION));
    read.SetDaclProtected(true);
    EXPECT_EQ(L"D:P(A;;FA;;;WD)", SdToString(static_cast<PSECURITY_DESCRIPTOR>(read), DACL_SECURITY_INFORMATION));
}

TEST(Sd, NullDaclReadsAsNoDacl)
{
    // Built with the system's functions: Wine's text parser turns
    // "D:NO_ACCESS_CONTROL" into an empty DACL.
    SECURITY_DESCRIPTOR original;
    ASSERT_TRUE(::InitializeSecurityDescriptor(&original, SECURITY_DESCRIPTOR_REVISION));
    // Present with a null pointer is a null DACL, which Windows takes as full access for everyone,
    // whereas an empty DACL grants nothing. The sd is expected to read it as having no DACL.
    ASSERT_TRUE(::SetSecurityDescriptorDacl(&original, TRUE, nullptr, FALSE));
    sid owner(sidBuiltinAdministrators);
    // An absolute descriptor stores just the pointer, so owner has to stay alive and unchanged
    // until descriptor has read original.
    ASSERT_TRUE(::SetSecurityDescriptorOwner(&original, owner.MakePSID(), FALSE));

    sd descriptor;
    descriptor = &original;
    EXPECT_TRUE(descriptor.HasOwner());
    EXPECT_FALSE(descriptor.HasDacl());
    EXPECT_EQ(0u, descriptor.GetDacl().GetCount());
    EXPECT_FALSE(descriptor.GetControl() & SE_DACL_PRESENT);
    // Starts as TRUE so that the FALSE expected below can only come from the call.
    BOOL present = TRUE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    EXPECT_FALSE(present);
    EXPECT_TRUE(descriptor.IsValid(true));
    EXPECT_EQ(L"O:BA", SdToString(descriptor.GetSelfRelativeSD()));
}

TEST(Sd, SelfRelativeWithOnlyADacl)
{
    sd descriptor;
    acl dacl;
    dacl.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, 0x13019F, sidWorld);
    descriptor.SetDacl(dacl);
    const DWORD length = descriptor.GetLength();
    // SECURITY_DESCRIPTOR_MIN_LENGTH is the size of the absolute structure: 40 bytes on 64-bit
    // Windows, against 20 for the self-relative header. The one length serves both forms, so a
    // self-relative image may end before it, which is why the later check on the system's length
    // uses "at most".
    EXPECT_EQ(SECURITY_DESCRIPTOR_MIN_LENGTH + dacl.GetTotalLength(), length);

    std::vector<BYTE> buffer(length);
    descriptor.StoreSd(buffer.data(), length, true);
    // In this form the parts are byte offsets from the start of the buffer and 0 means absent. The
    // DACL is expected right behind the header.
    const auto* header = reinterpret_cast<const SECURITY_DESCRIPTOR_RELATIVE*>(buffer.data());
    EXPECT_EQ(0u, header->Owner);
    EXPECT_EQ(0u, header->Group);
    EXPECT_EQ(0u, header->Sacl);
    EXPECT_EQ(sizeof(SECURITY_DESCRIPTOR_RELATIVE), header->Dacl);
    EXPECT_EQ(SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_OWNER_DEFAULTED | SE_GROUP_DEFAULTED, header->Control);
    EXPECT_TRUE(::IsValidSecurityDescriptor(buffer.data()));
    EXPECT_EQ(L"D:(A;;0x13019f;;;WD)", SdToString(buffer.data()));
    EXPECT_LE(::GetSecurityDescriptorLength(buffer.data()), length);

    // The new log file's descriptor: one entry for Everyone, checked by Windows.
    EXPECT_TRUE(descriptor.IsValid(true));
    EXPECT_TRUE(::IsValidSecurityDescriptor(descriptor));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(::GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_FALSE(control & SE_SELF_RELATIVE);
    EXPECT_EQ(DWORD(SECURITY_DESCRIPTOR_REVISION), revision);
}

TEST(Sd, StoreSdOneByteShort)
{
    sd descriptor = FromString(L"O:BAG:SYD:(A;;FA;;;WD)S:(AU;FA;FA;;;WD)");
    const DWORD length = descriptor.GetLength();
    for (bool selfRelative : {false, true}) {
        SCOPED_TRACE(selfRelative);
        // The fill pattern shows whether the refused call wrote anything: the size has to be
        // checked before the first byte is stored.
        std::vector<BYTE> buffer(length, 0xCC);
        // One byte less than GetLength must be refused for both forms, even where the
        // self-relative image would fit. The exception's data carries the length needed.
        const ExPtr e = Raised([&] { descriptor.StoreSd(buffer.data(), length - 1, selfRelative); });
        ASSERT_TRUE(e);
        EXPECT_EQ(errBufferTooSmall, e->GetErr());
        EXPECT_EQ(length, e->GetData());
        EXPECT_EQ(std::vector<BYTE>(length, 0xCC), buffer);

        descriptor.StoreSd(buffer.data(), length, selfRelative);
        EXPECT_TRUE(::IsValidSecurityDescriptor(buffer.data()));
        EXPECT_EQ(L"O:BAG:SYD:(A;;FA;;;WD)S:(AU;FA;FA;;;WD)", SdToString(buffer.data()));
    }
}

TEST(Sd, InvalidPartsRaiseWithTheTrail)
{
    sd descriptor;
    // Setting an invalid sid must not raise; the descriptor just becomes invalid, and the
    // exception comes when it is stored or built.
    descriptor.SetOwner(NoSid);
    EXPECT_FALSE(descriptor.IsValid());
    EXPECT_FALSE(descriptor.IsValid(true));
    std::vector<BYTE> buffer(256);
    ExPtr e = Raised([&] { descriptor.StoreSd(buffer.data(), DWORD(buffer.size()), true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidSD, e->GetErr());

    e = Raised([&] { (void)static_cast<PSECURITY_DESCRIPTOR>(descriptor); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidSD, e->GetErr());
    // The hops run from the inside out: StoreSd raises, then MakePSD and the conversion operator
    // each add a message as the exception passes through.
    EXPECT_EQ((std::vector<std::wstring> {L"sd::StoreSd(): invalid SD", L"sd::MakePSD() absolute: sd::StoreSd() failed",
                  L"sd::operator SECURITY_DESCRIPTOR *(): sd::MakePSD() failed"}),
        HopMessages(*e));

    // Reading a descriptor that is not one.
    sd other = FromString(L"O:BA");
    // An owner is held beforehand, so the check after the failed read shows that the old content
    // was dropped and not kept.
    e = Raised([&] { other = static_cast<PSECURITY_DESCRIPTOR>(nullptr); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errUnreadableSD, e->GetErr());
    EXPECT_FALSE(other.HasOwner());
}

TEST(Sd, ChangesReleaseTheBuiltDescriptors)
{
    sd descriptor = FromString(L"O:BAD:(A;;FA;;;WD)");
    // This pointer refers to memory that descriptor itself manages. An assignment that released
    // the built forms before reading its source would read freed memory.
    const PSECURITY_DESCRIPTOR first = descriptor;
    // Assigning one of its own forms changes nothing.
    descriptor = first;
    descriptor = descriptor.GetSelfRelativeSD();
    EXPECT_EQ(L"O:BAD:(A;;FA;;;WD)", SdToString(descriptor));

    // The modifiable DACL: changes show in the next build.
    descriptor.GetDacl().AddAce(0, ACCESS_DENIED_ACE_TYPE, 0, 0, FILE_WRITE_DATA, sidBuiltinGuests);
    // The entry was added through the list that GetDacl returned, with no setter of sd called, and
    // must still appear. Index 0 puts the deny entry first, and Windows evaluates entries in
    // order. FILE_WRITE_DATA is 0x2, which the system prints as DC.
    EXPECT_EQ(L"O:BAD:(D;;DC;;;BG)(A;;FA;;;WD)", SdToString(descriptor));
    descriptor.SetGroup(sidLocalSystem);
    descriptor.RemoveOwner();
    EXPECT_EQ(L"G:SYD:(D;;DC;;;BG)(A;;FA;;;WD)", SdToString(descriptor.GetSelfRelativeSD()));
    descriptor.RemoveDacl();
    EXPECT_FALSE(descriptor.HasDacl());
    EXPECT_EQ(L"G:SY", SdToString(descriptor));
}

TEST(Sd, ComputedControl)
{
    struct Case {
        SECURITY_DESCRIPTOR_CONTROL kept;
        bool owner, dacl, daclProtected;
        SECURITY_DESCRIPTOR_CONTROL expected;
    };
    // In the last row 0xFFFF loses 0xB014, the bits for presence, protection and self-relative
    // form, which leaves 0x4FEB; the owner that is set then takes off SE_OWNER_DEFAULTED, giving
    // 0x4FEA.
    const Case cases[] = {
        {0, false, false, false, SE_OWNER_DEFAULTED | SE_GROUP_DEFAULTED},
        {SE_OWNER_DEFAULTED, true, true, false, SE_GROUP_DEFAULTED | SE_DACL_PRESENT},
        {SE_DACL_AUTO_INHERITED, false, true, true,
            SE_OWNER_DEFAULTED | SE_GROUP_DEFAULTED | SE_DACL_PRESENT | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED |
                SE_DACL_AUTO_INHERIT_REQ},
        {SE_SACL_AUTO_INHERITED, true, false, false,
            SE_GROUP_DEFAULTED | SE_SACL_AUTO_INHERITED | SE_SACL_AUTO_INHERIT_REQ},
        // Presence, protection and self-relative form are not taken from the given bits.
        {0xFFFF, true, false, false, SECURITY_DESCRIPTOR_CONTROL(0x4FEB & ~SE_OWNER_DEFAULTED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        sd descriptor;
        descriptor.SetControl(c.kept);
        // The parts are set after the control bits and must win over them: the second row keeps
        // SE_OWNER_DEFAULTED, yet with an owner set the bit is expected to be gone.
        if (c.owner)
            descriptor.SetOwner(sidBuiltinAdministrators);
        // An empty list still counts as a DACL, so SE_DACL_PRESENT is expected.
        if (c.dacl)
            descriptor.SetDacl(acl());
        descriptor.SetDaclProtected(c.daclProtected);
        EXPECT_EQ(c.expected, descriptor.GetControl());
    }
}
