/*
 * Gives tests names that don't collide, log lines they can compare whole, and a registry key or
 * log file of their own for the length of one test. The two classes do their set-up in the
 * constructor and undo it in the destructor, while the free functions hold no state but a call
 * counter. The log object is shared by the process, so only one capture can be in use at a time.
 */
#include "vantrel/tests/TestSupport.h"

#include "win32/UniqueHandle.h"

#include <atomic>
#include <cstdio>
#include <sstream>

namespace vantrel_test {

std::string UniqueToken(const char* prefix)
{
    static std::atomic<unsigned> counter {0};
    char text[96];
    // The counter tells apart two calls made in the same tick. With pid 812, tick count 1234567
    // and a first call, "Vt" gives "Vt812_34567_0".
    std::snprintf(
        text, sizeof text, "%s%lu_%lu_%u", prefix, ::GetCurrentProcessId(), ::GetTickCount() % 100000, counter++);
    return text;
}

std::vector<std::string> LogLinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadFileBytes(path));
    std::string line;
    while (std::getline(text, line)) {
        // getline stops at the line feed only, so a CR LF ending would leave a carriage return
        // that spoils whole-line comparisons.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "2011/05/13 14:02:07  " is 21 characters.
        lines.push_back(line.size() >= 21 ? line.substr(21) : line);
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return FindLine(lines, line) >= 0;
}

int FindLine(const std::vector<std::string>& lines, const std::string& line, int from)
{
    // A negative from must become 0 first, since the cast would turn it into a huge index and
    // nothing would be found.
    for (std::size_t i = static_cast<std::size_t>(from < 0 ? 0 : from); i < lines.size(); ++i)
        if (lines[i] == line)
            return static_cast<int>(i);
    return -1;
}

LogCapture::LogCapture() : folder_(L"vtlog")
{
    path_ = folder_.File("Setup.txt");
    vantrel::SetupLog& log = vantrel::SetupLog::Instance();
    log.Reset();
    log.SetLogLocation(path_);
    log.ParseDebugOption("-dlog");
}

LogCapture::~LogCapture()
{
    vantrel::SetupLog::Instance().Reset();
}

ScopedTestKey::ScopedTestKey() : path_("Software\\" + UniqueToken("VantrelTest"))
{
    Create("");
}

ScopedTestKey::~ScopedTestKey()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
}

bool ScopedTestKey::Exists(const std::string& subPath) const
{
    win32::UniqueRegKey key;
    std::string full = subPath.empty() ? path_ : path_ + "\\" + subPath;
    return ::RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

bool ScopedTestKey::Create(const std::string& subPath) const
{
    win32::UniqueRegKey key;
    std::string full = subPath.empty() ? path_ : path_ + "\\" + subPath;
    return ::RegCreateKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) ==
        ERROR_SUCCESS;
}

bool ScopedTestKey::SetDword(const std::string& subPath, const char* name, DWORD value) const
{
    return SetValue(subPath, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

bool ScopedTestKey::SetValue(const std::string& subPath, const char* name, DWORD type, const std::string& bytes) const
{
    win32::UniqueRegKey key;
    std::string full = path_ + "\\" + subPath;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size is passed as it is, so a string type needs its ending null inside bytes.
    return ::RegSetValueExA(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
               static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

}  // namespace vantrel_test
