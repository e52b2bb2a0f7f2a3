#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace utillib {

class BoundApi;

// The process's loader for `BoundApi` objects, with a map of library file
// names to replacement file names.
class ApiBinder {
public:
    static ApiBinder& Instance();

    // Binds api unless it is bound or failed for good, then gives its function
    // and state. A non-empty folder is combined with the library's file name.
    HRESULT Resolve(const wchar_t* folder, FARPROC* function, BoundApi& api);
    HRESULT Unload(BoundApi& api);

    void SetReplacement(const wchar_t* library, const wchar_t* replacement);

    // Where a library named by `library` is loaded from: the folder when one is
    // given, the system folder for a bare file name, else the name as given.
    static bool BuildLoadPath(const wchar_t* folder, const wchar_t* library, std::wstring& path);

private:
    ApiBinder();
    ~ApiBinder() = delete;

    std::wstring ReplacementFor(const wchar_t* library);

    CRITICAL_SECTION lock_;
    std::map<std::wstring, std::wstring> replacements_;
};

}  // namespace utillib
