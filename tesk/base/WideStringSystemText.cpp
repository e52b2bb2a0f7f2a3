// WideString members that read and write text held by the system: string resources, the clipboard, the registry.
#include "tesk/base/WideString.h"

#include "tesk/base/RegistryKey.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/base/TextFunctions.h"

#include <algorithm>
#include <climits>

namespace tesk {

namespace {

// Holds the clipboard open for one scope. Only a successful open is paired with CloseClipboard, so
// a caller has to ask IsOpen before it touches the data.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND window) : open_(OpenClipboard(window) != FALSE) {}
    ~ClipboardSession()
    {
        if (open_)
            CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// Keeps a global memory block locked for one scope. Get returns null when the lock failed, and
// nothing is unlocked then. The pointer is good only as long as the guard lives.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
    ~GlobalLockGuard()
    {
        if (data_)
            GlobalUnlock(memory_);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    void* Get() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

}  // namespace

// ---- resources, clipboard, registry -----------------------------------------

bool WideString::LoadStringResource(HMODULE module, UINT id, WORD language)
{
    Clear();
    // Id 0 stands for no text: it succeeds with an empty string and the module is not looked at.
    if (id == 0)
        return true;
    // String resources are stored in blocks of 16, numbered from 1. Id 37 is in block 37 / 16 + 1
    // = 3, at position 37 % 16 = 5.
    HRSRC resource = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* block = loaded ? static_cast<const wchar_t*>(LockResource(loaded)) : nullptr;
    if (!block) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // Never read past the block, whatever the counts in it claim.
    const DWORD blockUnits = SizeofResource(module, resource) / sizeof(wchar_t);
    DWORD at = 0;
    for (UINT skip = id % 16; skip > 0; --skip) {
        if (at >= blockUnits) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return false;
        }
        // An entry is one unit holding the length, then that many characters without a terminator.
        // An unused id still takes its one unit, with length 0.
        at += 1 + block[at];
    }
    if (at >= blockUnits) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    // With 10 units in the block and the entry at 6, a claimed length of 9 is cut to 10 - 6 - 1 =
    // 3.
    const DWORD length = std::min<DWORD>(block[at], blockUnits - at - 1);
    return length == 0 || Assign(block + at + 1, static_cast<int32_t>(length));
}

bool WideString::LoadFrameworkStringEx(UINT id, WORD language)
{
    HMODULE module = TeskApplication::GetResourceModule();
    if (!module) {
        // LoadStringResource, which clears otherwise, is not reached on this path, so the old text
        // has to go here.
        Clear();
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return LoadStringResource(module, id, language);
}

bool WideString::LoadFrameworkString(UINT id)
{
    return LoadFrameworkStringEx(id, TeskApplication::GetResourceLanguage());
}

bool WideString::AssignFromClipboard(HWND window)
{
    Clear();
    if (!window) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    UINT formats[] = {CF_UNICODETEXT, CF_TEXT};
    // The Unicode format is preferred. The result is 0 for an empty clipboard and -1 when neither
    // format is there; both count as success with empty text.
    const int format = GetPriorityClipboardFormat(formats, 2);
    if (format <= 0)
        return true;
    ClipboardSession clipboard(window);
    if (!clipboard.IsOpen())
        return false;
    HANDLE data = GetClipboardData(static_cast<UINT>(format));
    if (!data)
        return false;
    const SIZE_T bytes = GlobalSize(data);
    // Declared after the session, so the block is unlocked before the clipboard closes.
    GlobalLockGuard lock(data);
    if (!lock.Get())
        return false;
    // The text may lack a terminator, so the block size bounds the search for one. The cap keeps
    // the size within int32_t.
    const int32_t maxBytes = static_cast<int32_t>(std::min<SIZE_T>(bytes, INT32_MAX));
    if (format == CF_TEXT) {
        const auto* text = static_cast<const char*>(lock.Get());
        return AssignFromAnsi(text, AnsiStrLengthBounded(text, maxBytes));
    }
    // The global size is in bytes; reading that many units would run past the block.
    const auto* text = static_cast<const wchar_t*>(lock.Get());
    return Assign(text, StrLengthBounded(text, maxBytes / static_cast<int32_t>(sizeof(wchar_t))));
}

bool WideString::ReadRegistry(HKEY root, const wchar_t* subkey, const wchar_t* valueName)
{
    return ReadRegistryString(root, subkey, valueName, *this);
}

bool WideString::WriteRegistry(HKEY root, const wchar_t* subkey, const wchar_t* valueName) const
{
    return WriteRegistryString(root, subkey, valueName, CStr());
}

}  // namespace tesk
