/*
 * Reads single values from an ini file through the Windows profile API.
 */
#include "vantrel/IniFile.h"

#include "vantrel/VantrelWindows.h"

#include <vector>

namespace vantrel {

std::string ReadIniString(
    const std::string& iniPath, const std::string& section, const std::string& key, std::size_t capacity)
{
    std::vector<char> buffer(capacity, '\0');
    DWORD length = ::GetPrivateProfileStringA(
        section.c_str(), key.c_str(), "", buffer.data(), static_cast<DWORD>(capacity), iniPath.c_str());
    // An overlong value comes back cut, with length 259 at the default capacity of 260.
    return std::string(buffer.data(), length < capacity ? length : 0);
}

}  // namespace vantrel
