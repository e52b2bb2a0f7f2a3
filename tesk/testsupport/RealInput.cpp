/*
 * Gates the desktop's real cursor and input behind an environment variable that says whether the
 * running test holds the shared lock. Both wrappers ask first and touch the desktop only on a yes.
 */
#include "tesk/testsupport/RealInput.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace tesk_test {

bool MayUseRealInput()
{
    // Set by lumora_add_test on every test CTest runs: "held" under the lock.
    wchar_t value[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"LUMORA_REAL_INPUT_LOCK", value, 16);
    // An unset variable gives length 0, as in a start by hand.
    if (length == 0 || std::wcscmp(value, L"held") == 0)
        return true;
    ADD_FAILURE() << "this test uses the desktop's one cursor and input, which the other test programs share, "
                     "but CTest runs it without the real_input lock: add it to REAL_INPUT_TESTS in its folder's "
                     "CMakeLists.txt";
    return false;
}

bool MoveCursor(int x, int y)
{
    return MayUseRealInput() && SetCursorPos(x, y);
}

// Returns 0 when refused, as SendInput does when it inserted nothing.
UINT SendRealInput(UINT count, INPUT* inputs)
{
    return MayUseRealInput() ? SendInput(count, inputs, sizeof(INPUT)) : 0;
}

}  // namespace tesk_test
