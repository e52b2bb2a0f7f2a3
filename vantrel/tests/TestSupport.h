#pragma once
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"
#include "vantrel/SetupLog.h"
#include "vantrel/VantrelWindows.h"

#include <string>
#include <vector>

namespace vantrel_test {

// A name no other test process uses at the same time (pid, tick count and a counter).
std::string UniqueToken(const char* prefix);

// Lines of a Setup.txt with their time stamps ("YYYY/MM/DD HH:MM:SS  ") cut off.
std::vector<std::string> LogLinesOf(const std::string& path);
// Whether needle occurs as one whole line.
bool HasLine(const std::vector<std::string>& lines, const std::string& line);
// Index of the first line equal to line at or after from; -1 when none.
int FindLine(const std::vector<std::string>& lines, const std::string& line, int from = 0);

// Routes the installer's log to a temp file for one test and reads it back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines() const { return LogLinesOf(path_); }
    const std::string& Path() const { return path_; }

private:
    testsupport::TempFolder folder_;
    std::string path_;
};

// A registry key of the test's own below HKCU\Software, deleted at the end.
class ScopedTestKey {
public:
    ScopedTestKey();
    ~ScopedTestKey();
    const std::string& path() const { return path_; }
    bool Exists(const std::string& subPath) const;
    bool Create(const std::string& subPath) const;
    bool SetDword(const std::string& subPath, const char* name, DWORD value) const;
    // A value of any type with exactly these bytes.
    bool SetValue(const std::string& subPath, const char* name, DWORD type, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace vantrel_test
