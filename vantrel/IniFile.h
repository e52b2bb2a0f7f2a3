#pragma once
#include <cstddef>
#include <string>

namespace vantrel {

// Largest ini value the installer reads (GetPrivateProfileStringA buffers of this size).
constexpr std::size_t kIniValueCapacity = 260;

// One value of the ini file, cut to capacity - 1 characters; empty when missing.
std::string ReadIniString(const std::string& iniPath, const std::string& section, const std::string& key,
    std::size_t capacity = kIniValueCapacity);

}  // namespace vantrel
