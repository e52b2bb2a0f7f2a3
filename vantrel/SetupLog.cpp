/*
 * Sends log lines to a text file, the debugger or both. LogMessage formats a line and passes it to
 * Write on the one shared SetupLog, which picks the outputs from flags_. SetLogLocation only
 * chooses the path; AppendLogLine creates the folder on first use and opens the file anew for each
 * line, so no handle stays open between calls. The LOG value has to come before the first file
 * line, since the folder is made only once.
 */
#include "vantrel/SetupLog.h"

#include "vantrel/PathFunctions.h"
#include "vantrel/TextFunctions.h"
#include "win32/UniqueHandle.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vantrel {

SetupLog& SetupLog::Instance()
{
    static SetupLog log;
    return log;
}

void SetupLog::Reset()
{
    *this = SetupLog();
}

WORD DebugOptionFlags(const std::string& word)
{
    // A bare "-d" gives 0. Both searches run, so "-dlogout" gives kLogToFile | kLogToDebugger,
    // 0x0101.
    if (word.size() < 3 || !StartsWithNoCase(word, "-d"))
        return 0;
    WORD flags = 0;
    if (word.find("out") != std::string::npos)
        flags |= kLogToDebugger;
    if (word.find("log") != std::string::npos)
        flags |= kLogToFile;
    return flags;
}

void SetupLog::ParseDebugOption(const std::string& word)
{
    // Flags add up over several words; a later word never turns an output off.
    flags_ |= DebugOptionFlags(word);
}

void SetupLog::SetLogLocation(const std::string& value)
{
    std::vector<std::string> words = SplitWords(value, ';');
    if (words.empty())
        return;
    const std::string& path = words[0];
    if (words.size() > 1 && EqualsNoCase(words[1], "HIDE"))
        folderAttribute_ = FILE_ATTRIBUTE_HIDDEN;

    char expanded[kPathCapacity];
    DWORD length = ::ExpandEnvironmentStringsA(path.c_str(), expanded, sizeof expanded);
    std::string location = path;
    // The returned length counts the terminating null, so it may equal the buffer size and still
    // fit.
    if (length > sizeof expanded) {
        // An expansion that does not fit must not turn into some other path.
        locationRefused_ = true;
        path_.clear();
        return;
    }
    // Zero means the expansion failed; the text is then used as written.
    if (length != 0)
        location = expanded;

    locationRefused_ = false;
    // Text changed by the expansion, such as "%TEMP%\a.txt", is taken as it comes out and not
    // joined to the drive root.
    if (!EqualsNoCase(location, path) || IsAbsolutePath(location)) {
        path_ = location;
        return;
    }
    // A plain relative path is taken from the root of the Windows drive.
    std::string joined = GetWindowsDriveRoot();
    if (joined.empty() || !JoinPath(joined, location)) {
        locationRefused_ = true;
        path_.clear();
        return;
    }
    path_ = joined;
}

std::string DefaultLogFilePath()
{
    std::string path = GetWindowsDriveRoot();
    if (path.empty())
        return path;
    path += "Qvrlnk Driver";
    if (!JoinPath(path, "Setup.txt"))
        return std::string();
    return path;
}

void SetupLog::CreateLogFolder(const std::string& filePath)
{
    std::vector<std::string> pieces = SplitPathPieces(filePath);
    if (pieces.size() < 2)
        return;
    pieces.pop_back();  // the file name

    std::string folder = pieces[0];
    bool createdLast = false;
    // Starts after the drive piece. For "C:\logs\new\a.txt" with "C:\logs" present, the loop makes
    // "C:\logs\new" and createdLast ends true; a folder that already existed resets it.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        folder += '\\';
        folder += pieces[i];
        if (::CreateDirectoryA(folder.c_str(), nullptr)) {
            createdLast = true;
        } else if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            createdLast = false;
        } else {
            return;
        }
    }
    // Only a folder of our own making gets its attribute changed: LOG may name an
    // existing system folder.
    if (createdLast)
        ::SetFileAttributesA(folder.c_str(), folderAttribute_);
}

bool SetupLog::AppendLogLine(const char* text)
{
    if (locationRefused_)
        return false;
    if (path_.empty())
        path_ = DefaultLogFilePath();
    if (path_.empty())
        return false;
    if (!folderDone_) {
        CreateLogFolder(path_);
        folderDone_ = true;
    }
    win32::UniqueKernelHandle file(::CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    ::SetFilePointer(file.get(), 0, nullptr, FILE_END);

    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d  ", now.wYear, now.wMonth, now.wDay, now.wHour,
        now.wMinute, now.wSecond);
    std::string line = stamp;
    line += text;
    line += "\r\n";
    DWORD written = 0;
    ::WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return true;
}

bool SetupLog::Write(const char* text)
{
    if (flags_ & kLogToFileMask)
        AppendLogLine(text);
    if (flags_ & kLogToDebuggerMask)
        ::OutputDebugStringA(text);
    return (flags_ & (kLogToFileMask | kLogToDebuggerMask)) != 0;
}

bool LogMessage(const char* format, ...)
{
    SetupLog& log = SetupLog::Instance();
    // Checked before formatting, so a call costs little while logging is off.
    if ((log.OutputFlags() & (kLogToFileMask | kLogToDebuggerMask)) == 0)
        return false;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Cuts the text at 1023 characters and ends it even where the runtime's vsnprintf leaves a
    // full buffer unterminated.
    text[sizeof text - 1] = '\0';
    return log.Write(text);
}

}  // namespace vantrel
