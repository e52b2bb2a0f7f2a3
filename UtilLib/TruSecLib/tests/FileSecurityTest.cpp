/*
 * Writes security descriptors to files through trusec, reads them back and checks how failures are
 * reported. The round-trip tests build a DACL in memory, store it in a fresh temporary file and
 * compare the result, skipping when the file system did not keep it. The others cover object
 * entries, a path that does not exist, and a SACL read with the needed privilege switched off
 * beforehand.
 */
#include "UtilLib/TruSecLib/tests/TestSupport.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace trusec;
using trusec_test::LastErrorSentinel;
using trusec_test::PrivilegeStateGuard;
using trusec_test::Raised;
using trusec_test::SdToString;

namespace {

// A fresh empty file in a temporary folder of its own, gone on scope exit.
class TempFile {
public:
    explicit TempFile(const wchar_t* stem) : folder_(stem), path_(folder_.File(L"file.txt"))
    {
        // EXPECT, because gtest's fatal ASSERT form cannot be used in a constructor; a test goes
        // on even if the file was not created.
        EXPECT_TRUE(testsupport::WriteFileBytes(path_, std::string()));
    }
    const wchar_t* path() const { return path_.c_str(); }

private:
    // Must be declared before path_: members are built in declaration order, and path_ is derived
    // from the folder.
    testsupport::TempFolder folder_;
    std::wstring path_;
};

// Each pair gives the trustee first and the mask second, the reverse of AddAce. Entries are
// appended, so the list keeps the order written by the caller.
acl DaclOf(std::initializer_list<std::pair<sid, ACCESS_MASK>> entries)
{
    acl list;
    for (const auto& e : entries)
        list.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, e.second, e.first);
    return list;
}

}  // namespace

TEST(FileSecurity, DaclIsWrittenAndReadBack)
{
    TempFile file(L"trusec_dacl_");
    sd written;
    written.SetDacl(DaclOf({{sidLocalSystem, FILE_ALL_ACCESS}, {sidBuiltinAdministrators, FILE_ALL_ACCESS},
        {sidWorld, FILE_GENERIC_READ | FILE_GENERIC_WRITE}}));
    // A protected DACL is not altered by inheritable entries of the parent folder, which would
    // upset the comparison below.
    written.SetDaclProtected(true);
    trusec::SetFileSecurity(file.path(), DACL_SECURITY_INFORMATION, written);

    sd read;
    trusec::GetFileSecurity(file.path(), DACL_SECURITY_INFORMATION, read);
    ASSERT_TRUE(read.HasDacl());
    EXPECT_TRUE(read.IsValid(true));
    const std::wstring expected = SdToString(static_cast<PSECURITY_DESCRIPTOR>(written), DACL_SECURITY_INFORMATION);
    const std::wstring actual = SdToString(static_cast<PSECURITY_DESCRIPTOR>(read), DACL_SECURITY_INFORMATION);
    // Wine keeps a file's descriptor only where the file system holds extended
    // attributes; elsewhere it maps the DACL to Unix mode bits and reads back
    // something else. That case is covered by the descriptors in memory.
    if (expected != actual)
        GTEST_SKIP() << "this file system does not keep DACLs: wrote " << std::string(expected.begin(), expected.end())
                     << ", read " << std::string(actual.begin(), actual.end());
    EXPECT_TRUE(read.IsDaclProtected());
}

TEST(FileSecurity, LargeDaclNeedsALargerBuffer)
{
    TempFile file(L"trusec_large_");
    acl list;
    // Adds 100 entries of 36 bytes: 8 for the ACE header and mask, 28 for a SID with five
    // subauthorities. With the 8-byte ACL header and the 20-byte entry for sidWorld that makes
    // 3628 bytes, well over the 2048 asserted below.
    for (DWORD rid = 1000; rid < 1100; ++rid)
        list.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, FILE_GENERIC_READ, sid(5, 5, 21, 1, 2, 3, rid));
    // Otherwise only the invented accounts would be granted access, which could get in the way of
    // removing the file.
    list.AddAce(acl::End, ACCESS_ALLOWED_ACE_TYPE, 0, 0, FILE_ALL_ACCESS, sidWorld);
    ASSERT_GT(list.GetTotalLength(), 2048u);
    sd written;
    written.SetDacl(list);
    trusec::SetFileSecurity(file.path(), DACL_SECURITY_INFORMATION, written);

    sd read;
    trusec::GetFileSecurity(file.path(), DACL_SECURITY_INFORMATION, read);
    if (read.GetDacl().GetCount() != list.GetCount())
        GTEST_SKIP() << "this file system does not keep DACLs (read " << read.GetDacl().GetCount() << " entries)";
    EXPECT_EQ(list.GetTotalLength(), read.GetDacl().GetTotalLength());
    // RIDs start at 1000, so entry 57 must be 1057; this shows that the order survived as well as
    // the size.
    EXPECT_TRUE(read.GetDacl().GetAce(57).GetTrustee() == sid(5, 5, 21, 1, 2, 3, 1057));
}

TEST(FileSecurity, ObjectEntriesAreRefusedBeforeTouchingTheFile)
{
    const GUID type = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    sd descriptor;
    acl list;
    list.AddAce(acl::End, ACCESS_ALLOWED_OBJECT_ACE_TYPE, 0, 0, 1, sidWorld, type);
    descriptor.SetDacl(list);
    // The file need not exist. Getting errInvalidAcl and not errUnwritableSD, which a missing file
    // gives in the next test, shows that the entries are checked first.
    ExPtr e =
        Raised([&] { trusec::SetFileSecurity(L"C:\\does-not-matter.txt", DACL_SECURITY_INFORMATION, descriptor); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidAcl, e->GetErr());
    EXPECT_STREQ(L"trusec::SetFileSecurity(): cannot write SD, DACL contains object ACE's", e->GetHop(0).message);

    // With the DACL gone, the SACL is the only list left with an object entry, so the message has
    // to name it.
    descriptor.RemoveDacl();
    descriptor.SetSacl(list);
    e = Raised([&] { trusec::SetFileSecurity(L"C:\\does-not-matter.txt", SACL_SECURITY_INFORMATION, descriptor); });
    ASSERT_TRUE(e);
    EXPECT_STREQ(L"trusec::SetFileSecurity(): cannot write SD, SACL contains object ACE's", e->GetHop(0).message);
}

TEST(FileSecurity, MissingFileReportsTheWindowsError)
{
    sd descriptor;
    ::SetLastError(LastErrorSentinel);
    ExPtr e =
        Raised([&] { trusec::GetFileSecurity(L"C:\\no\\such\\file.txt", DACL_SECURITY_INFORMATION, descriptor); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errUnreadableSD, e->GetErr());
    // Windows tells a missing folder from a missing file; either answer is accepted here.
    EXPECT_TRUE(e->GetErrWin32() == ERROR_PATH_NOT_FOUND || e->GetErrWin32() == ERROR_FILE_NOT_FOUND)
        << e->GetErrWin32();
    EXPECT_EQ(HRESULT_FROM_WIN32(e->GetErrWin32()), HResultFromTrusecEx(*e));

    descriptor.SetDacl(acl());
    ::SetLastError(LastErrorSentinel);
    e = Raised([&] { trusec::SetFileSecurity(L"C:\\no\\such\\file.txt", DACL_SECURITY_INFORMATION, descriptor); });
    ASSERT_TRUE(e);
    EXPECT_EQ(errUnwritableSD, e->GetErr());
    EXPECT_NE(0u, e->GetErrWin32());
    // Finding the sentinel here would mean that the error was not set by the failed call but left
    // over from before it.
    EXPECT_NE(LastErrorSentinel, e->GetErrWin32());
}

TEST(FileSecurity, SaclNeedsTheSecurityPrivilegeWhichIsPutBack)
{
    TempFile file(L"trusec_sacl_");
    priv privilege;
    privilege = L"SeSecurityPrivilege";
    // SetState returns the state it replaced, which is what the guard is given to restore. The
    // guard is declared after privilege, so it is destroyed first, while privilege still exists.
    const bool before = privilege.SetState(false);
    const PrivilegeStateGuard restore(privilege, before);

    sd read;
    const ExPtr e = Raised(
        [&] { trusec::GetFileSecurity(file.path(), SACL_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, read); });
    // Success leaves e empty, so the message tests it before asking for the error.
    EXPECT_FALSE(e) << (e ? e->GetErrWin32() : 0);
    // Whatever the call needed, the privilege is disabled again afterwards.
    EXPECT_FALSE(privilege.SetState(before));
}
