#include "tesk/core/runtime/ResourceModules.h"

#include "tesk/base/PointerArray.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/base/WideString.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <new>

namespace tesk {

namespace {

struct LoadedModule {
    WideString path;
    HMODULE module;
};

// Without the list every parse of an id would map the file once more.
class ResourceModuleList {
public:
    ResourceModuleList() noexcept = default;
    ResourceModuleList(const ResourceModuleList&) = delete;
    ResourceModuleList& operator=(const ResourceModuleList&) = delete;
    // The modules stay mapped: resource data taken from them may still be in use.
    ~ResourceModuleList()
    {
        for (int32_t i = 0; i < modules_.GetCount(); ++i)
            delete static_cast<LoadedModule*>(modules_.At(i));
        modules_.FreeStorage();
    }

    HMODULE Load(const wchar_t* path)
    {
        for (int32_t i = 0; i < modules_.GetCount(); ++i) {
            auto* entry = static_cast<LoadedModule*>(modules_.At(i));
            if (StrEqualsNoCase(entry->path.CStr(), path))
                return entry->module;
        }
        HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!module)
            return nullptr;
        // A module that cannot be remembered is still used; it is mapped again next time.
        auto* entry = new (std::nothrow) LoadedModule {WideString(path), module};
        if (entry && (entry->path.IsEmpty() || !modules_.Append(entry)))
            delete entry;
        return module;
    }

private:
    PointerArray modules_;
};

TeskGlobalObject<ResourceModuleList> g_resourceModules;

}  // namespace

HMODULE LoadResourceModule(const wchar_t* path)
{
    if (StrIsEmpty(path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return g_resourceModules.Get().Load(path);
}

}  // namespace tesk
