#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace trusec {

// One privilege of the caller's token (the thread's when it impersonates,
// else the process's), enabled and put back by the caller.
class priv {
public:
    priv();
    priv(const priv&) = delete;
    priv& operator=(const priv&) = delete;
    virtual ~priv();

    // Looks the privilege up by name ("SeSecurityPrivilege").
    priv& operator=(const wchar_t* name);
    void LookupValue(const wchar_t* name);
    void LookupNames();

    const LUID& GetLuid() const { return luid_; }
    const std::wstring& GetName() const { return name_; }
    const std::wstring& GetDisplayName() const { return displayName_; }

    void openToken();
    void closeToken();

    // Returns whether the privilege was enabled before the call, so that
    // SetState(previous) puts it back exactly.
    bool SetState(bool enable);
    bool Enable();

private:
    LUID luid_ = {};
    win32::UniqueKernelHandle token_;
    std::wstring name_;
    std::wstring displayName_;
};

}  // namespace trusec
