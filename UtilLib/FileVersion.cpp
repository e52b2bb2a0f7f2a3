/*
 * Reads a dotted version number by trying the longest form first and falling back to shorter ones;
 * whatever follows the matched numbers is ignored.
 */
#include "UtilLib/FileVersion.h"

#include <cwchar>
#include <cwctype>

namespace utillib {

void ClearVersion(FileVersion4* version)
{
    *version = FileVersion4 {0, 0, 0, 0};
}

HRESULT ParseVersion(FileVersion4* version, const wchar_t* text, bool clearFirst)
{
    if (version == nullptr || text == nullptr)
        return E_POINTER;
    while (std::iswspace(*text))
        ++text;
    if (*text == L'v' || *text == L'V')
        ++text;
    while (std::iswspace(*text))
        ++text;
    // Clearing comes before the scan, so a text that then fails to parse still leaves zeros in the
    // version.
    if (clearFirst)
        ClearVersion(version);

    // Scan into copies so that a failed longer form leaves no partial numbers.
    unsigned long parts[4] = {};
    if (std::swscanf(text, L"%lu.%lu.%lu.%lu", &parts[0], &parts[1], &parts[2], &parts[3]) == 4) {
        *version = FileVersion4 {parts[0], parts[1], parts[2], parts[3]};
        return S_OK;
    }
    // "1.2.3" stops the four-number scan after three matches and lands here; the revision keeps
    // its earlier value, or 0 after clearing.
    if (std::swscanf(text, L"%lu.%lu.%lu", &parts[0], &parts[1], &parts[2]) == 3) {
        version->major = parts[0];
        version->minor = parts[1];
        version->build = parts[2];
        return S_OK;
    }
    if (std::swscanf(text, L"%lu.%lu", &parts[0], &parts[1]) == 2) {
        version->major = parts[0];
        version->minor = parts[1];
        return S_OK;
    }
    return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
}

}  // namespace utillib
