#pragma once

// Window classes and registered messages of the framework. Class names carry
// the image base of the module the framework is linked into, so two modules
// that each carry a copy of the framework never share a class (and with it a
// window procedure in the other module).

#include "tesk/base/WideString.h"

#include <windows.h>

namespace tesk {

// The module the framework code is part of: the program in Lumora.
HINSTANCE GetProgramModule();

// RegisterClassExW with the arrow cursor and the window-colour background;
// 0 on failure, with the last error of RegisterClassExW.
ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT classStyle);
void UnregisterWindowClass(ATOM atom);
// "<base>_0x<image base as 8 hex digits>"; empty when the text cannot be made.
WideString MakeUniqueClassName(const wchar_t* base);
// 0 for an empty base name or a null procedure (ERROR_INVALID_PARAMETER).
ATOM RegisterUniqueWindowClass(const wchar_t* base, WNDPROC procedure, UINT classStyle);

// One framework window class, registered under its unique name on first use
// and unregistered by the application's exit clean-up (registered again when
// used after that). Meant for namespace scope: the constructor is constant, so
// no static constructor runs. UI thread only.
class FrameworkWindowClass {
public:
    constexpr FrameworkWindowClass(const wchar_t* baseName, WNDPROC procedure, UINT classStyle) noexcept
        : baseName_(baseName), procedure_(procedure), classStyle_(classStyle)
    {}
    FrameworkWindowClass(const FrameworkWindowClass&) = delete;
    FrameworkWindowClass& operator=(const FrameworkWindowClass&) = delete;

    // The class atom, 0 when the class cannot be registered.
    ATOM Get();
    bool IsRegistered() const { return atom_ != 0; }

private:
    static void Unregister(void* data);

    const wchar_t* baseName_;
    WNDPROC procedure_;
    UINT classStyle_;
    ATOM atom_ = 0;
};

// A registered window message ("__Tesk_WindowMessage_..."), registered on
// first use and cached; the same number in every process of the session.
class FrameworkWindowMessage {
public:
    constexpr explicit FrameworkWindowMessage(const wchar_t* name) noexcept : name_(name) {}
    FrameworkWindowMessage(const FrameworkWindowMessage&) = delete;
    FrameworkWindowMessage& operator=(const FrameworkWindowMessage&) = delete;

    // 0 when the message cannot be registered (tried again on the next call).
    UINT Get();

private:
    const wchar_t* name_;
    UINT message_ = 0;
};

}  // namespace tesk
