/*
 * Builds a SECURITY_ATTRIBUTES from an SDDL text through a converter that is looked up in
 * advapi32.dll at run time, and frees the structure and its descriptor with LocalFree, matching
 * how both were allocated.
 */
#include "UtilLib/SecurityAttributes.h"

#include "UtilLib/BoundApi.h"
#include "UtilLib/OsInfo.h"
#include "win32/ErrorConversion.h"

#include <sddl.h>

namespace utillib {

namespace {

using ConvertSddlFunction = BOOL WINAPI(LPCWSTR, DWORD, PSECURITY_DESCRIPTOR*, PULONG);

}  // namespace

HRESULT SecurityAttributesFromSddl(const wchar_t* sddl, SECURITY_ATTRIBUTES** attributes)
{
    if (attributes == nullptr)
        return E_POINTER;
    *attributes = nullptr;
    if (!IsWindows2000OrLater())
        return S_OK;

    static BoundApi convertApi("ConvertStringSecurityDescriptorToSecurityDescriptorW", L"advapi32.dll");
    ConvertSddlFunction* convert = nullptr;
    HRESULT hr = convertApi.Resolve(&convert);
    if (FAILED(hr))
        return hr;
    if (convert == nullptr)
        return E_NOTIMPL;

    // LPTR zeroes the block, so lpSecurityDescriptor is still null when the conversion fails and
    // FreeSecurityAttributes can tell that there is no descriptor to free. The zeroed
    // bInheritHandle also means that handles made with these attributes are not inherited.
    auto* made = static_cast<SECURITY_ATTRIBUTES*>(::LocalAlloc(LPTR, sizeof(SECURITY_ATTRIBUTES)));
    if (made == nullptr)
        return win32::HResultFromLastError();
    made->nLength = sizeof(SECURITY_ATTRIBUTES);
    *attributes = made;
    if (!convert(sddl, SDDL_REVISION_1, &made->lpSecurityDescriptor, nullptr))
        return win32::HResultFromLastError();
    return S_OK;
}

void FreeSecurityAttributes(SECURITY_ATTRIBUTES* attributes)
{
    if (attributes == nullptr)
        return;
    if (attributes->lpSecurityDescriptor != nullptr)
        ::LocalFree(attributes->lpSecurityDescriptor);
    ::LocalFree(attributes);
}

}  // namespace utillib
