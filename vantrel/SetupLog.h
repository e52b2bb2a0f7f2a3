#pragma once
#include "vantrel/VantrelWindows.h"

#include <string>

namespace vantrel {

constexpr WORD kLogToFileMask = 0x000F;
constexpr WORD kLogToDebuggerMask = 0x0F00;
constexpr WORD kLogToFile = 0x0001;
constexpr WORD kLogToDebugger = 0x0100;

// The installer's text log: "Setup.txt" (or the ini's LOG file), the debugger, both or
// neither. Process-wide; only the "-d" option turns output on.
class SetupLog {
public:
    static SetupLog& Instance();

    WORD OutputFlags() const { return flags_; }
    // A "-d" word of three or more characters: "out" -> debugger, "log" -> file.
    void ParseDebugOption(const std::string& word);
    // The ini's LOG value: a file path, optionally followed by ";HIDE".
    void SetLogLocation(const std::string& value);
    // Appends one time-stamped line to the log file; false when the file cannot be opened.
    bool AppendLogLine(const char* text);
    bool Write(const char* text);

    // The file lines go to; the default once the first line has been written.
    const std::string& LogFilePath() const { return path_; }
    DWORD FolderAttribute() const { return folderAttribute_; }

    // Back to the state of a new process (tests).
    void Reset();

private:
    void CreateLogFolder(const std::string& filePath);

    WORD flags_ = 0;
    std::string path_;
    bool locationRefused_ = false;  // a LOG value that did not fit: lines are dropped
    DWORD folderAttribute_ = FILE_ATTRIBUTE_NORMAL;
    bool folderDone_ = false;
};

// The "-d" word rule: three or more characters, "out" -> debugger, "log" -> file (both
// searched case-sensitively).
WORD DebugOptionFlags(const std::string& word);

// printf-style line to every output that is on; true when some output is on.
bool LogMessage(const char* format, ...) __attribute__((format(ms_printf, 1, 2)));

// The default log file: "Qvrlnk Driver\Setup.txt" on the Windows drive.
std::string DefaultLogFilePath();

}  // namespace vantrel
