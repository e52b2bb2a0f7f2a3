#pragma once
// Temporary folders and files for the XML reader and configuration tests.
#include <windows.h>

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }  // ends with a backslash
    std::wstring File(const std::wstring& name) const { return path_ + name; }
    // Writes the bytes as they are.
    std::wstring Write(const std::wstring& name, const std::string& bytes) const;
    bool Exists(const std::wstring& name) const;
    std::string Read(const std::wstring& name) const;

private:
    std::wstring path_;
};

// UTF-16 little-endian bytes of a text, optionally with a byte-order mark.
std::string Utf16Le(const std::wstring& text, bool bom);
std::string Utf16Be(const std::wstring& text, bool bom);
