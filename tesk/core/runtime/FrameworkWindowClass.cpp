/*
 * Gives framework window classes names bound to the linked module and caches what Windows returns.
 * FrameworkWindowClass::Get composes the name, registers it, keeps the atom and queues Unregister,
 * which zeroes the atom so that a later Get starts over. A FrameworkWindowMessage number is kept
 * without clean-up, since Windows offers no call to unregister a message.
 */
#include "tesk/core/runtime/FrameworkWindowClass.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"

#include <cstdint>

// The linker's symbol for the start of the image this code is linked into.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace tesk {

#if !defined(_WIN64)
static_assert(sizeof(WNDCLASSEXW) == 48, "the 32-bit class record");
#endif

HINSTANCE GetProgramModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT classStyle)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetProgramModule();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, so that index 0 differs from a
    // null brush: COLOR_WINDOW is 5, so 6 is stored.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass);
}

void UnregisterWindowClass(ATOM atom)
{
    if (atom != 0)
        UnregisterClassW(MAKEINTATOM(atom), GetProgramModule());
}

WideString MakeUniqueClassName(const wchar_t* base)
{
    WideString name;
    const auto imageBase = reinterpret_cast<uintptr_t>(GetProgramModule());
#if defined(_WIN64)
    // A 64-bit image base usually lies above 4 GB: all of it goes into the name.
    const wchar_t* const format = L"%1_0x%2!08Ix!";
#else
    // The inserts follow FormatMessage syntax: base Foo at 0x400000 gives Foo_0x00400000.
    const wchar_t* const format = L"%1_0x%2!08x!";
#endif
    if (!name.Format(format, base ? base : L"", imageBase))
        name.Clear();
    return name;
}

ATOM RegisterUniqueWindowClass(const wchar_t* base, WNDPROC procedure, UINT classStyle)
{
    // Checked here because MakeUniqueClassName accepts a null base and would give a name that
    // starts with _0x.
    if (StrIsEmpty(base) || !procedure) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WideString name = MakeUniqueClassName(base);
    if (name.IsEmpty())
        return 0;
    return RegisterWindowClass(name.CStr(), procedure, classStyle);
}

ATOM FrameworkWindowClass::Get()
{
    if (atom_ == 0) {
        // A failure leaves atom_ at 0, so the next call tries again. The clean-up receives this
        // pointer, so the object must still exist when it runs.
        atom_ = RegisterUniqueWindowClass(baseName_, procedure_, classStyle_);
        // Without an application object the class stays until the process ends.
        if (atom_ != 0)
            TeskApplication::RegisterCleanup(&FrameworkWindowClass::Unregister, this);
    }
    return atom_;
}

void FrameworkWindowClass::Unregister(void* data)
{
    auto* self = static_cast<FrameworkWindowClass*>(data);
    UnregisterWindowClass(self->atom_);
    self->atom_ = 0;
}

UINT FrameworkWindowMessage::Get()
{
    if (message_ == 0)
        message_ = RegisterWindowMessageW(name_);
    return message_;
}

}  // namespace tesk
