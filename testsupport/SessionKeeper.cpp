// Keeps one Wine session alive for a whole test run. Wine ends its desktop
// process (explorer) when the last ordinary process of a prefix exits, and
// starts it again for the next top-level window; a window created while the
// old desktop is going away can fail. While this program runs the desktop
// stays up, so every test process finds it. It owns a hidden top-level window
// (which brings the desktop up at once), writes the file named by its argument
// when it is ready, and waits until the prefix's wineserver is stopped.

#include "win32/UniqueHandle.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    const win32::UniqueWindow window(CreateWindowExW(
        0, L"STATIC", L"test session keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    if (!window)
        return 1;
    if (argc > 1) {
        const win32::UniqueKernelHandle ready(
            CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!ready)
            return 2;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
