#pragma once

// Whole files read and written as bytes. Each function comes for a UTF-16
// path and for a path in the ANSI code page, the one Vantrel's tests use.

#include <string>

namespace testsupport {

// The folder of the running program, ending in a backslash.
std::wstring ProgramFolder();

// The ANSI code page's form of a text and back.
std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& text);

// The file's bytes as they are; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
std::string ReadFileBytes(const std::string& ansiPath);
// Creates or replaces the file with exactly these bytes.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool WriteFileBytes(const std::string& ansiPath, const std::string& bytes);
// A file or a folder.
bool PathExists(const std::wstring& path);
bool PathExists(const std::string& ansiPath);

// Removes the folder with everything below it, read-only entries too.
void RemoveTree(const std::wstring& path);

}  // namespace testsupport
