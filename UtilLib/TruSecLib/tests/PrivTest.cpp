/*
 * Checks the privilege wrapper against what Windows reports for the process token. Tests change a
 * privilege through priv, then read its attributes with helpers that query the token directly and
 * so do not rely on the wrapper's own answer. The token belongs to the whole process, so a changed
 * state has to be put back or it would leak into later tests.
 */
#include "UtilLib/TruSecLib/tests/TestSupport.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

using namespace trusec;
using trusec_test::HopMessages;
using trusec_test::LastErrorSentinel;
using trusec_test::PrivilegeStateGuard;
using trusec_test::Raised;

namespace {

// The privilege's attributes in the process token as Windows reports them; -1 when absent.
long long TokenAttributes(const LUID& luid)
{
    win32::UniqueKernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return -2;
    // The first query has no buffer and is expected to fail; it is made only to learn the length.
    DWORD length = 0;
    ::GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &length);
    std::vector<BYTE> buffer(length);
    // Wider than a DWORD, so real attributes are never negative. A failed query also leaves -1,
    // while -2 above means that the token could not be opened.
    long long result = -1;
    if (::GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), length, &length)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID& l = privileges->Privileges[i].Luid;
            if (l.LowPart == luid.LowPart && l.HighPart == luid.HighPart)
                result = privileges->Privileges[i].Attributes;
        }
    }
    return result;
}

bool IsEnabled(const LUID& luid)
{
    const long long attributes = TokenAttributes(luid);
    // The sign has to be tested first: -1 has every bit set, so an absent privilege would
    // otherwise pass as enabled.
    return attributes >= 0 && (attributes & SE_PRIVILEGE_ENABLED);
}

}  // namespace

TEST(Priv, LooksUpValueAndNames)
{
    priv privilege;
    privilege = L"SeSecurityPrivilege";
    // LUIDs are assigned by the running system, so the expected value is asked of Windows and not
    // written as a constant.
    LUID expected = {};
    ASSERT_TRUE(::LookupPrivilegeValueW(nullptr, L"SeSecurityPrivilege", &expected));
    EXPECT_EQ(expected.LowPart, privilege.GetLuid().LowPart);
    EXPECT_EQ(expected.HighPart, privilege.GetLuid().HighPart);
    EXPECT_EQ(L"SeSecurityPrivilege", privilege.GetName());
    // The display name is informational and may be empty: Wine has none to give.
}

TEST(Priv, UnknownNameRaisesWithTheTrail)
{
    priv privilege;
    ::SetLastError(LastErrorSentinel);
    const ExPtr e = Raised([&] { privilege = L"SeNoSuchPrivilege"; });
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidPriv, e->GetErr());
    EXPECT_EQ(DWORD(ERROR_NO_SUCH_PRIVILEGE), e->GetErrWin32());
    // The failed lookup comes first and the assignment that called it second, innermost to
    // outermost.
    EXPECT_EQ((std::vector<std::wstring> {L"priv::LookupValue(): privilege not found",
                  L"priv::operator=(const TCHAR *): LookupValue() failed; invalid privilege name?"}),
        HopMessages(*e));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NO_SUCH_PRIVILEGE), HResultFromTrusecEx(*e));
}

TEST(Priv, SetStateReportsThePreviousStateAndPutsItBack)
{
    priv privilege;
    privilege = L"SeSecurityPrivilege";
    const LUID luid = privilege.GetLuid();
    // Zero is a valid result: the privilege is present but disabled. Only a negative one stops the
    // test.
    ASSERT_GE(TokenAttributes(luid), 0) << "the test token lacks SeSecurityPrivilege";
    const bool initially = IsEnabled(luid);
    const PrivilegeStateGuard restore(privilege, initially);

    // Start from disabled.
    EXPECT_EQ(initially, privilege.SetState(false));
    EXPECT_FALSE(IsEnabled(luid));

    // Enable returns the previous state, which is false after the disabling above.
    EXPECT_FALSE(privilege.Enable());
    EXPECT_TRUE(IsEnabled(luid));

    // Enabling what is already enabled: reported as enabled, and putting that
    // state back leaves it enabled.
    const bool previous = privilege.Enable();
    EXPECT_TRUE(previous);
    privilege.SetState(previous);
    EXPECT_TRUE(IsEnabled(luid));

    // Disabling what is already disabled, the same way round.
    EXPECT_TRUE(privilege.SetState(false));
    EXPECT_FALSE(privilege.SetState(false));
    EXPECT_FALSE(IsEnabled(luid));

    // Put back by hand although the guard would do it, because the guard runs too late for the
    // check below.
    privilege.SetState(initially);
    EXPECT_EQ(initially, IsEnabled(luid));
}

TEST(Priv, TokenIsOpenedOnceAndClosed)
{
    priv privilege;
    privilege.openToken();
    privilege.openToken();
    privilege.closeToken();
    privilege.closeToken();  // nothing left to close
    privilege = L"SeBackupPrivilege";
    // Sets the state just read, so the token stays as it was. The test closed the token before
    // this and does not reopen it, so SetState must cope with that.
    EXPECT_NO_THROW(privilege.SetState(IsEnabled(privilege.GetLuid())));
}
