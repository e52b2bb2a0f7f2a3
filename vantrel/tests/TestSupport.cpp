#include "vantrel/tests/TestSupport.h"

#include "win32/UniqueHandle.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantrel_test {

std::string UniqueToken(const char* prefix)
{
    static std::atomic<unsigned> counter {0};
    char text[96];
    std::snprintf(
        text, sizeof text, "%s%lu_%lu_%u", prefix, ::GetCurrentProcessId(), ::GetTickCount() % 100000, counter++);
    return text;
}

TempFolder::TempFolder(const char* prefix)
{
    char temp[MAX_PATH];
    DWORD length = ::GetTempPathA(sizeof temp, temp);
    path_ = std::string(temp, length) + UniqueToken(prefix);
    ::CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    RemoveTree(path_);
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA data;
    win32::UniqueFindHandle find(::FindFirstFileA((path + "\\*").c_str(), &data));
    if (find) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                ::DeleteFileA(child.c_str());
        } while (::FindNextFileA(find.get(), &data));
    }
    find.reset();
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryA(path.c_str());
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> LogLinesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(ReadTextFile(path));
    std::string line;
    while (std::getline(text, line)) {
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
    for (std::size_t i = static_cast<std::size_t>(from < 0 ? 0 : from); i < lines.size(); ++i)
        if (lines[i] == line)
            return static_cast<int>(i);
    return -1;
}

LogCapture::LogCapture() : folder_("vtlog")
{
    path_ = folder_ / "Setup.txt";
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
    win32::UniqueRegKey key;
    std::string full = path_ + "\\" + subPath;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return ::RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
        ERROR_SUCCESS;
}

}  // namespace vantrel_test
