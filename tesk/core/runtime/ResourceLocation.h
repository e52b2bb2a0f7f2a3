#pragma once

// A resource id text taken apart: "file:path?options" names a file,
// "module path#name?options" (module path optional) a resource of a module;
// options are "name=value" pairs separated by ",".

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"

#include <windows.h>

#include <cstddef>

namespace tesk {

class ResourceLocation {
public:
    explicit ResourceLocation(const wchar_t* id);
    ~ResourceLocation();
    ResourceLocation(const ResourceLocation&) = delete;
    ResourceLocation& operator=(const ResourceLocation&) = delete;

    // Both the location and its options parsed.
    bool IsValid() const { return valid_; }
    bool HasFilePath() const { return !filePath_.IsEmpty(); }
    // Empty for "file:" ids.
    const WideString& GetName() const { return name_; }
    const WideString& GetFilePath() const { return filePath_; }
    // Null for "file:" ids, and when no resource module is set.
    HMODULE GetModule() const { return module_; }
    // StringPair items in text order.
    const PointerArray& GetOptions() const { return options_; }
    // The value of the first option of exactly this name; "" when there is none.
    const wchar_t* GetOption(const wchar_t* name) const;

private:
    bool ParseLocation(WideString& text);
    bool ParseOptions(const wchar_t* text);

    WideString name_;
    WideString filePath_;
    HMODULE module_ = nullptr;
    PointerArray options_;
    bool valid_ = false;
};

// A relative path put below the application's resource folder; an empty
// folder leaves it relative to the current directory.
bool ResolveResourcePath(WideString& path);

}  // namespace tesk
