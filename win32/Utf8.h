#pragma once

#include <windows.h>

#include <climits>
#include <cwchar>
#include <string>

namespace win32 {

// The UTF-8 form of UTF-16 text. An unpaired surrogate becomes U+FFFD, as the
// system converts without WC_ERR_INVALID_CHARS, so a text taken from a window
// or a file never fails; empty text, or one the system refuses, gives "".
inline std::string ToUtf8(const wchar_t* text, size_t units)
{
    // The system counts in int: a longer text is refused rather than cut.
    if (!text || units == 0 || units > static_cast<size_t>(INT_MAX))
        return std::string();
    const int count = static_cast<int>(units);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    const int written = ::WideCharToMultiByte(CP_UTF8, 0, text, count, &bytes[0], size, nullptr, nullptr);
    bytes.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return bytes;
}

// Every unit of the string, embedded nulls too.
inline std::string ToUtf8(const std::wstring& text)
{
    return ToUtf8(text.data(), text.size());
}

// Up to the terminator; null converts as empty text.
inline std::string ToUtf8(const wchar_t* text)
{
    return text ? ToUtf8(text, std::wcslen(text)) : std::string();
}

}  // namespace win32
