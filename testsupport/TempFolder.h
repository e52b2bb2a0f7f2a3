#pragma once

// A fresh folder of a test's own below %TEMP%, removed with everything in it
// when the holder goes. The name is new on every construction (an earlier run
// with the same process id may have left its folder behind), so tests running
// side by side never share one.

#include <string>

namespace testsupport {

class TempFolder {
public:
    // prefix starts the folder's name, so a leftover tells which test made it.
    explicit TempFolder(const std::wstring& prefix = L"test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Whether the folder could be made; every path below is empty when not.
    bool Created() const { return !path_.empty(); }
    // Without a backslash at the end.
    const std::wstring& Path() const { return path_; }
    // The same path in the ANSI code page, for programs and tests that use no other.
    const std::string& AnsiPath() const { return ansiPath_; }

    // The path of an entry (a name or a relative path) inside the folder.
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    std::string File(const std::string& ansiName) const { return ansiPath_ + "\\" + ansiName; }

    // Writes the bytes as they are into the entry; its path.
    std::wstring Write(const std::wstring& name, const std::string& bytes) const;
    std::string Read(const std::wstring& name) const;
    bool Exists(const std::wstring& name) const;

private:
    std::wstring path_;
    std::string ansiPath_;
};

}  // namespace testsupport
