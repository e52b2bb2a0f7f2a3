#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

namespace trusec {

// Values are stable: the name table below is indexed by them.
enum ErrorCode : unsigned {
    errNone = 0,
    errBadHopIndex,
    errTooManySubAuths,
    errInvalidSid,
    errInvalidSubAuthIndex,
    errNoMemory,
    errBufferTooSmall,
    errInvalidAce,
    errInvalidAcl,
    errInvalidAceIndex,
    errStubbornPriv,
    errQueryToken,
    errDupTokenHandle,
    errOpenToken,
    errCloseToken,
    errInvalidPriv,
    errUnreadableSD,
    errUnwritableSD,
    errInvalidSD,
    errNoPrefixSid,
    errInvalidHandle,
    errAdjustToken,
    errNetApi32,
    errMaxError
};

// The names of the error codes, indexed by code.
extern const wchar_t* const ErrorNames[errMaxError];

// One step of an exception's way up: where it was raised or passed on, and why.
struct Hop {
    const char* file;
    int line;
    const wchar_t* message;
};

// Every trusec operation reports failure by throwing a heap-allocated ex
// (throw new ex). A caller that adds context appends a hop and rethrows the
// same pointer (WithHop); the final catcher takes it over as an ExPtr (Caught,
// or HResultFromTrusecEx), which calls Delete on scope exit. No other code
// catches an ex, so none can delete it twice or forget it.
class ex {
public:
    ex(ErrorCode code, const char* file, int line, const wchar_t* message, DWORD errWin32 = 0, DWORD data = 0);
    ex(const ex&) = delete;
    ex& operator=(const ex&) = delete;
    virtual ~ex();
    virtual void Delete();

    [[noreturn]] static void Raise(
        const char* file, int line, ErrorCode code, const wchar_t* message, DWORD errWin32 = 0, DWORD data = 0);

    // Never throws: a hop that cannot be recorded is dropped, the exception stays intact.
    void AddHop(const char* file, int line, const wchar_t* message) noexcept;

    ErrorCode GetErr() const { return code_; }
    const wchar_t* GetErrName() const { return ErrorNames[code_]; }
    DWORD GetErrWin32() const { return errWin32_; }
    DWORD GetData() const { return data_; }
    size_t GetHopCount() const { return hops_.size(); }
    // An index past the trail raises errBadHopIndex.
    const Hop& GetHop(size_t index) const;

private:
    std::vector<Hop> hops_;
    ErrorCode code_ = errNone;
    DWORD errWin32_ = 0;
    DWORD data_ = 0;
};

struct ExDeleter {
    void operator()(ex* e) const { e->Delete(); }
};
using ExPtr = std::unique_ptr<ex, ExDeleter>;

// Runs f; hands back the ex it raised, owned, or null when it completed.
template <class F>
ExPtr Caught(F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (ex* e) {
        return ExPtr(e);
    }
    return nullptr;
}

// Runs f and returns what it returns; an ex it raises is passed on with one
// more hop, naming the caller's place and what failed there.
template <class F>
decltype(auto) WithHop(const char* file, int line, const wchar_t* message, F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (ex* e) {
        e->AddHop(file, line, message);
        throw;
    }
}

// The file name without its folders, so hops name "sid.cpp" rather than a build path.
constexpr const char* SourceName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return name;
}

}  // namespace trusec

#define TRUSEC_RAISE(...) ::trusec::ex::Raise(::trusec::SourceName(__FILE__), __LINE__, __VA_ARGS__)
// TRUSEC_WITH_HOP(message, callable): the callable's result, its ex passed on with a hop here.
#define TRUSEC_WITH_HOP(message, ...)                                                                                  \
    ::trusec::WithHop(::trusec::SourceName(__FILE__), __LINE__, (message), __VA_ARGS__)
