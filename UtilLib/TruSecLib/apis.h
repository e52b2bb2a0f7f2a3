#pragma once

#include "UtilLib/TruSecLib/sd.h"

#include <windows.h>

namespace trusec {

// Read and write a file's security, enabling SeSecurityPrivilege for the one
// call when Windows asks for it. <windows.h> maps these names to their W forms
// in this namespace too; callers write trusec::GetFileSecurity all the same.
void GetFileSecurity(const wchar_t* path, SECURITY_INFORMATION information, sd& descriptor);
void SetFileSecurity(const wchar_t* path, SECURITY_INFORMATION information, sd& descriptor);

}  // namespace trusec
