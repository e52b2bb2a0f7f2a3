/*
 * Finds the bytes of a resource once, during construction, and holds them until destruction. Load
 * asks the application's provider first, then the file, then the module, and stops at the first
 * source that settles the matter. Data from a provider or file is kept with its release function,
 * if it has one, for the destructor to call.
 */
#include "tesk/core/runtime/ResourceData.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/ReadWholeFile.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <climits>

namespace tesk {

ResourceData::ResourceData(const ResourceLocation& location, const wchar_t* resourceType)
{
#if !defined(_WIN64)
    static_assert(sizeof(ResourceData) == 16, "data, size, free callback, error");
#endif
    Load(location, resourceType);
}

ResourceData::ResourceData(const ResourceLocation& location, WORD resourceType)
    : ResourceData(location, MAKEINTRESOURCEW(resourceType))
{}

ResourceData::~ResourceData()
{
    // An empty file leaves the callback set but the data null.
    if (data_ && freeCallback_)
        freeCallback_(data_);
}

void ResourceData::Load(const ResourceLocation& location, const wchar_t* resourceType)
{
    if (!location.IsValid()) {
        error_ = kErrorInvalidResourceId;
        return;
    }

    // A provider that returns true ends the search even when its data is refused; false lets the
    // file and the module be tried.
    if (TeskApplication::ResourceProvider provider = TeskApplication::GetResourceProvider()) {
        const void* data = nullptr;
        uint32_t size = 0;
        FreeCallback freeData = nullptr;
        if (provider(location, resourceType, &data, &size, &freeData)) {
            if (data && size > 0 && size <= INT32_MAX) {
                data_ = data;
                size_ = static_cast<int32_t>(size);
                freeCallback_ = freeData;
            } else {
                // Refused data is still the provider's to release.
                if (data && freeData)
                    freeData(data);
                error_ = kErrorResourceFileMissing;
            }
            return;
        }
    }

    if (location.HasFilePath()) {
        const void* data = nullptr;
        int32_t size = 0;
        if (ReadWholeFile(location.GetFilePath().CStr(), &data, &size)) {
            data_ = data;
            size_ = size;
            freeCallback_ = &FreeWholeFileData;
            return;
        }
        // A location with a name as well as a path, as loose files produce, goes on to the module
        // when its file cannot be read.
        if (location.GetName().IsEmpty()) {
            error_ = kErrorResourceFileMissing;
            return;
        }
    }

    HMODULE module = location.GetModule();
    if (module) {
        if (HRSRC found = FindResourceExW(
                module, resourceType, location.GetName().CStr(), TeskApplication::GetResourceLanguage())) {
            HGLOBAL loaded = LoadResource(module, found);
            const DWORD size = SizeofResource(module, found);
            const void* data = loaded ? LockResource(loaded) : nullptr;
            if (data && size <= INT32_MAX) {
                // No copy is made, so these bytes last only while the module stays loaded.
                data_ = data;
                size_ = static_cast<int32_t>(size);
                return;
            }
        }
    }
    error_ = kErrorResourceMissing;
}

}  // namespace tesk
