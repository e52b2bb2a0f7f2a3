/*
 * Turns a one-line registry location into a root handle plus a key path and a value name.
 * ParseRegistryPath does the scanning and yields pointers into the caller's text, so its result
 * lasts only as long as that text. SplitRegistryPath runs the same parse and copies the parts into
 * strings that outlive the text.
 */
#include "tesk/base/RegistryPath.h"

#include <cwchar>
#include <utility>

#include "tesk/base/WideString.h"

namespace tesk {

namespace {

struct RootName {
    const wchar_t* name;
    HKEY root;
};

const RootName kRoots[] = {
    {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKCU", HKEY_CURRENT_USER},
    {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKLM", HKEY_LOCAL_MACHINE},
    {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKCR", HKEY_CLASSES_ROOT},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {L"HKCC", HKEY_CURRENT_CONFIG},
};

}  // namespace

HKEY LookupRegistryRoot(const wchar_t* text, int32_t length)
{
    if (!text || length <= 0)
        return nullptr;
    for (const auto& entry : kRoots) {
        // The length test stops a root from matching as a mere prefix: "HKCU2" has length 5 and
        // "HKCU" only 4.
        if (static_cast<int32_t>(wcslen(entry.name)) == length && wcsncmp(entry.name, text, length) == 0)
            return entry.root;
    }
    return nullptr;
}

bool ParseRegistryPath(RegistryPath& path, const wchar_t* text)
{
    path = RegistryPath();
    if (!text)
        return false;
    const wchar_t* slash = wcschr(text, L'\\');
    int32_t rootLength = static_cast<int32_t>(slash ? slash - text : wcslen(text));
    path.root = LookupRegistryRoot(text, rootLength);
    if (!path.root)
        return false;
    // "HKLM" and "HKLM\" both end here, with the key path and value name left null and their
    // lengths 0.
    if (!slash || slash[1] == L'\0')
        return true;

    const wchar_t* rest = slash + 1;
    if (*rest == L'\\') {
        // A value of the root key itself.
        path.valueName = rest + 1;
        path.valueNameLength = static_cast<int32_t>(wcslen(rest + 1));
        return true;
    }
    path.keyPath = rest;
    // The first doubled backslash ends the key path, so a value name may contain further ones: in
    // HKCU\A\\B\\C the key is A and the value is B\\C.
    const wchar_t* doubled = wcsstr(rest, L"\\\\");
    if (!doubled) {
        path.keyPathLength = static_cast<int32_t>(wcslen(rest));
        return true;
    }
    path.keyPathLength = static_cast<int32_t>(doubled - rest);
    if (doubled[2] != L'\0') {
        path.valueName = doubled + 2;
        path.valueNameLength = static_cast<int32_t>(wcslen(doubled + 2));
    }
    return true;
}

bool SplitRegistryPath(const wchar_t* text, HKEY& root, WideString& keyPath, WideString& valueName)
{
    root = nullptr;
    RegistryPath path;
    if (!ParseRegistryPath(path, text)) {
        keyPath.Clear();
        valueName.Clear();
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Copied aside first: the text may point into either output.
    WideString key;
    WideString value;
    if (!key.Assign(path.keyPath, path.keyPathLength) || !value.Assign(path.valueName, path.valueNameLength)) {
        keyPath.Clear();
        valueName.Clear();
        return false;
    }
    keyPath = std::move(key);
    valueName = std::move(value);
    // The root is set last, so a caller sees a non-null root only when both strings were filled.
    root = path.root;
    return true;
}

void RemoveLastKeyName(WideString& keyPath)
{
    const wchar_t* text = keyPath.CStr();
    const wchar_t* last = wcsrchr(text, L'\\');
    // For "Software\Foo" the last backslash is at index 8, which leaves "Software".
    keyPath.Truncate(last ? static_cast<int32_t>(last - text) : 0);
}

}  // namespace tesk
