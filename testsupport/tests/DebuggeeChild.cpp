// Child program of the runner's tests. The first argument names what it does:
//   strings CODE  sends wide and narrow strings, some between markers, and ends with CODE
//   folder        sends its working folder
//   raise         raises an exception it handles itself, then ends with 5
//   hang          sends "hanging" and never ends
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kOwnException = 0xE0C0FFEE;

LONG CALLBACK ContinueAfterOwnException(EXCEPTION_POINTERS* pointers)
{
    if (pointers->ExceptionRecord->ExceptionCode != kOwnException)
        return EXCEPTION_CONTINUE_SEARCH;
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "strings") == 0) {
        ::OutputDebugStringA("before");
        ::OutputDebugStringW(L"<begin>");
        ::OutputDebugStringA("one");
        ::OutputDebugStringW(L"two");
        ::OutputDebugStringA("caf\xe9");
        ::OutputDebugStringA("<end>");
        ::OutputDebugStringW(L"after");
        ::ExitProcess(static_cast<UINT>(std::strtoul(argc > 2 ? argv[2] : "0", nullptr, 0)));
    }
    if (std::strcmp(mode, "folder") == 0) {
        wchar_t folder[MAX_PATH] = {};
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        ::OutputDebugStringW(folder);
        return 0;
    }
    if (std::strcmp(mode, "raise") == 0) {
        PVOID handler = ::AddVectoredExceptionHandler(1, ContinueAfterOwnException);
        ::RaiseException(kOwnException, 0, 0, nullptr);
        ::RemoveVectoredExceptionHandler(handler);
        ::OutputDebugStringA("handled");
        return 5;
    }
    if (std::strcmp(mode, "hang") == 0) {
        ::OutputDebugStringA("hanging");
        ::Sleep(INFINITE);
    }
    return 1;
}
