#pragma once

// The Wine desktop has one cursor, one foreground window and one z-order for
// every test program, and CTest runs the programs side by side. The tests that
// use them hold CTest's real_input lock, which their folder's list gives them
// (see lumora_add_test). Moving the cursor and sending input go through these
// calls, which under CTest fail a test that runs without the lock: a new test
// that moves the cursor cannot go unlisted.

#include <windows.h>

namespace tesk_test {

// False, with a failure of the running test, when CTest runs it without the
// real_input lock. A program started by hand runs alone: true.
bool MayUseRealInput();

// SetCursorPos and SendInput behind that check.
bool MoveCursor(int x, int y);
UINT SendRealInput(UINT count, INPUT* inputs);

}  // namespace tesk_test
