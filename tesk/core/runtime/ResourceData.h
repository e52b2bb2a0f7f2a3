#pragma once

// The bytes of a resource location for one resource type: from the
// application's resource provider, from a file, or from a module's resources.

#include <windows.h>

#include <cstdint>

namespace tesk {

class ResourceLocation;

// Custom resource types of the framework's resources.
constexpr WORD kImageResourceType = 2110;
constexpr WORD kMarkupResourceType = 3000;

class ResourceData {
public:
    using FreeCallback = void (*)(const void* data);

    // resourceType is a resource type as FindResource takes it (MAKEINTRESOURCE or a name).
    ResourceData(const ResourceLocation& location, const wchar_t* resourceType);
    ResourceData(const ResourceLocation& location, WORD resourceType);
    ~ResourceData();
    ResourceData(const ResourceData&) = delete;
    ResourceData& operator=(const ResourceData&) = delete;

    // Null when nothing was loaded (an empty file loads with error 0 and no data).
    const void* GetData() const { return data_; }
    int32_t GetSize() const { return size_; }
    // 0, or framework error 11 (invalid location), 12 (provider or file gave
    // nothing) or 13 (no such module resource).
    int32_t GetError() const { return error_; }

private:
    void Load(const ResourceLocation& location, const wchar_t* resourceType);

    const void* data_ = nullptr;
    int32_t size_ = 0;
    FreeCallback freeCallback_ = nullptr;  // null for module resources: the module owns them
    int32_t error_ = 0;
};

}  // namespace tesk
