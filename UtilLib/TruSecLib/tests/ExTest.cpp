/*
 * Checks how trusec's exceptions carry an error code, a Windows error, a data value and a trail of
 * messages, and who frees them. RaiseInner and PassOn build a two-step trail, which the first test
 * reads back from the innermost message outwards. The ownership tests throw a counting exception
 * through the library's boundaries and compare the count before and after its holder goes. The
 * rest covers codes outside the table, the conversion to HRESULT and the shortening of source
 * paths.
 */
#include "UtilLib/TruSecLib/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using namespace trusec;
using trusec_test::HopMessages;
using trusec_test::Raised;

namespace {

// Has to stay above PassOn: the first test expects the line recorded for the raise to be lower
// than the one recorded for the hop.
void RaiseInner()
{
    TRUSEC_RAISE(errInvalidSid, L"inner", ERROR_INVALID_SID, 7);
}

void PassOn()
{
    TRUSEC_WITH_HOP(L"outer", RaiseInner);
}

// Counts its releases, so a test sees who deletes it and how often.
class CountedEx : public ex {
public:
    explicit CountedEx(int& deletions) : ex(errInvalidSid, "f", 1, L"m", ERROR_INVALID_SID), deletions_(deletions) {}
    void Delete() override
    {
        // Counted before the base call, so no member is touched once the base has had the chance
        // to destroy the object.
        ++deletions_;
        ex::Delete();
    }

private:
    int& deletions_;
};

}  // namespace

TEST(Ex, KeepsCodeErrorDataAndTrailInOrder)
{
    const ExPtr e = Raised(PassOn);
    ASSERT_TRUE(e);
    EXPECT_EQ(errInvalidSid, e->GetErr());
    EXPECT_STREQ(L"errInvalidSid", e->GetErrName());
    EXPECT_EQ(DWORD(ERROR_INVALID_SID), e->GetErrWin32());
    EXPECT_EQ(7u, e->GetData());
    EXPECT_EQ((std::vector<std::wstring> {L"inner", L"outer"}), HopMessages(*e));
    EXPECT_STREQ("ExTest.cpp", e->GetHop(0).file);
    EXPECT_LT(e->GetHop(0).line, e->GetHop(1).line);

    // The trail holds hops 0 and 1, so 2 is the first index past its end.
    const ExPtr bad = Raised([&] { e->GetHop(2); });
    ASSERT_TRUE(bad);
    EXPECT_EQ(errBadHopIndex, bad->GetErr());
}

TEST(Ex, WithHopPassesResultsAndOtherExceptionsThrough)
{
    EXPECT_EQ(42, TRUSEC_WITH_HOP(L"unused", [] { return 42; }));
    int value = 1;
    // Without the explicit int& the lambda would return a copy; equal addresses show that the
    // reference itself comes through.
    int& same = TRUSEC_WITH_HOP(L"unused", [&]() -> int& { return value; });
    EXPECT_EQ(&value, &same);
    // Only trusec's own exceptions are theirs to take or to extend.
    EXPECT_THROW(TRUSEC_WITH_HOP(L"unused", [] { throw 5; }), int);
    EXPECT_THROW(Caught([] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_FALSE(Caught([] {}));
}

TEST(Ex, EveryBoundaryReleasesTheExceptionOnce)
{
    int deletions = 0;
    {
        const ExPtr e = Caught([&] { throw new CountedEx(deletions); });
        ASSERT_TRUE(e);
        EXPECT_EQ(0, deletions);
    }
    EXPECT_EQ(1, deletions);

    // A hop on the way passes the same exception on, not a copy.
    deletions = 0;
    {
        const ExPtr e = Caught([&] { TRUSEC_WITH_HOP(L"outer", [&] { throw new CountedEx(deletions); }); });
        ASSERT_TRUE(e);
        EXPECT_EQ((std::vector<std::wstring> {L"m", L"outer"}), HopMessages(*e));
        EXPECT_EQ(0, deletions);
    }
    EXPECT_EQ(1, deletions);

    deletions = 0;
    // Given a pointer, the conversion frees the exception, so no ExPtr may hold it as well.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_SID), HResultFromTrusecEx(new CountedEx(deletions)));
    EXPECT_EQ(1, deletions);
}

TEST(Ex, CodesOutsideTheTableAreNotStored)
{
    // The end marker itself, 23, and a value far above it, 200, both read back as errNone, so the
    // limit is exclusive.
    ExPtr e(new ex(errMaxError, "f", 1, L"m"));
    EXPECT_EQ(errNone, e->GetErr());
    ExPtr f(new ex(static_cast<ErrorCode>(200), "f", 1, L"m"));
    EXPECT_EQ(errNone, f->GetErr());
    EXPECT_EQ(23u, unsigned(errMaxError));
    EXPECT_STREQ(L"errNetApi32", ErrorNames[errNetApi32]);
    EXPECT_STREQ(L"errInvalidSD", ErrorNames[errInvalidSD]);
}

TEST(Ex, TurnsIntoAFailureHResult)
{
    struct Case {
        ErrorCode code;
        DWORD win32;
        HRESULT expected;
    };
    // ERROR_ACCESS_DENIED is 5 and becomes 0x80070005, the same value as E_ACCESSDENIED.
    const Case cases[] = {
        {errUnreadableSD, ERROR_ACCESS_DENIED, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {errUnwritableSD, ERROR_FILE_NOT_FOUND, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        // An HRESULT carried as the Windows error passes through.
        {errNetApi32, DWORD(E_ACCESSDENIED), E_ACCESSDENIED},
        // No Windows error: still a failure, never S_OK.
        {errInvalidSid, 0, E_FAIL},
        {errBufferTooSmall, 0, E_FAIL},
        {errNone, 0, E_FAIL},
        {errNoMemory, 0, E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // This one lives on the stack and is converted twice, so the form taking an object must
        // not delete it.
        ex e(c.code, "f", 1, L"m", c.win32);
        EXPECT_EQ(c.expected, HResultFromTrusecEx(e));
        EXPECT_TRUE(FAILED(HResultFromTrusecEx(e)));
    }
    // The owning form deletes what it converts.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
        HResultFromTrusecEx(new ex(errOpenToken, "f", 1, L"m", ERROR_ACCESS_DENIED)));
}

TEST(Ex, SourceNameDropsFolders)
{
    static_assert(SourceName("a/b\\c/sid.cpp")[0] == 's');
    EXPECT_STREQ("sid.cpp", SourceName("/x/y/sid.cpp"));
    EXPECT_STREQ("acl.cpp", SourceName("C:\\x\\acl.cpp"));
    EXPECT_STREQ("sd.cpp", SourceName("sd.cpp"));
}
