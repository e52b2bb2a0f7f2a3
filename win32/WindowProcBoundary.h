#pragma once

// A window procedure is a C boundary: no exception may unwind through the
// system's dispatcher. The body's result comes back, or the fallback when it
// threw.

#include <windows.h>

#include <type_traits>

namespace win32 {

template <class Body, class Result = std::invoke_result_t<Body&>>
Result WindowProcBoundary(Body body, Result fallback) noexcept
{
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// For a body that answers nothing: what it did before it threw stands.
template <class Body>
void WindowProcBoundary(Body body) noexcept
{
    try {
        body();
    } catch (...) {}
}

// For a message handler that says whether it answered the message
// (LRESULT handler(bool& answered)): one that threw did not answer.
template <class Handler>
LRESULT MessageHandlerBoundary(Handler handler, bool& handled) noexcept
{
    handled = false;
    try {
        bool answered = false;
        const LRESULT result = handler(answered);
        handled = answered;
        return result;
    } catch (...) {
        handled = false;
        return 0;
    }
}

}  // namespace win32
