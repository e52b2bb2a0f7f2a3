/*
 * Implements the exception that the library throws by pointer, with a trail of hops that starts
 * where it was raised and grows as callers pass it on.
 */
#include "UtilLib/TruSecLib/ex.h"

namespace trusec {

// Must follow the order of ErrorCode: errNoMemory is 5 and finds its name at index 5.
const wchar_t* const ErrorNames[errMaxError] = {
    L"errNone",
    L"errBadHopIndex",
    L"errTooManySubAuths",
    L"errInvalidSid",
    L"errInvalidSubAuthIndex",
    L"errNoMemory",
    L"errBufferTooSmall",
    L"errInvalidAce",
    L"errInvalidAcl",
    L"errInvalidAceIndex",
    L"errStubbornPriv",
    L"errQueryToken",
    L"errDupTokenHandle",
    L"errOpenToken",
    L"errCloseToken",
    L"errInvalidPriv",
    L"errUnreadableSD",
    L"errUnwritableSD",
    L"errInvalidSD",
    L"errNoPrefixSid",
    L"errInvalidHandle",
    L"errAdjustToken",
    L"errNetApi32",
};

ex::ex(ErrorCode code, const char* file, int line, const wchar_t* message, DWORD errWin32, DWORD data)
    : errWin32_(errWin32), data_(data)
{
    // Codes outside the table are not stored; the exception then reads errNone.
    if (code < errMaxError)
        code_ = code;
    // Room for a typical trail, so adding context later rarely allocates.
    hops_.reserve(8);
    hops_.push_back(Hop {file, line, message});
}

ex::~ex() = default;

void ex::Delete()
{
    // Works only for objects created with new, as Raise() does.
    delete this;
}

void ex::Raise(const char* file, int line, ErrorCode code, const wchar_t* message, DWORD errWin32, DWORD data)
{
    // Throws a pointer, so handlers have to catch ex*, not a reference.
    throw new ex(code, file, line, message, errWin32, data);
}

void ex::AddHop(const char* file, int line, const wchar_t* message) noexcept
{
    try {
        hops_.push_back(Hop {file, line, message});
    } catch (...) {}
}

const Hop& ex::GetHop(size_t index) const
{
    // The raised exception carries the number of hops as its data.
    if (index >= hops_.size())
        TRUSEC_RAISE(errBadHopIndex, L"ex::GetHop(): hop index out of range", 0, static_cast<DWORD>(hops_.size()));
    return hops_[index];
}

}  // namespace trusec
