#pragma once

// The resources of one element (or of the process): owned, looked up by kind
// and Id. A resource added with the kind and Id of one already present takes
// its place, and the old object is deleted.

#include "tesk/base/PointerArray.h"
#include "tesk/core/elements/ElementResource.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

namespace tesk {

class ResourceCollection {
public:
    ResourceCollection() noexcept = default;
    ResourceCollection(const ResourceCollection&) = delete;
    ResourceCollection& operator=(const ResourceCollection&) = delete;
    ~ResourceCollection();

    int32_t GetCount() const { return resources_.GetCount(); }
    ElementResource* At(int32_t index) const { return static_cast<ElementResource*>(resources_.At(index)); }

    // Null for an empty Id; else the first resource of that kind and Id
    // (case-sensitive).
    ElementResource* Find(const wchar_t* id, ResourceKind kind) const;
    // Takes ownership and freezes the resource; null does nothing. False
    // without memory: the caller then keeps the resource.
    bool Add(ElementResource* resource);

private:
    PointerArray resources_;  // ElementResource*, owned
};

// The process-wide collection at the end of every lookup, built on first use
// and emptied by the framework's exit clean-up.
ResourceCollection& GetGlobalResources();
// Only the global collection (null when it was never built).
ElementResource* FindGlobalResource(const wchar_t* id, ResourceKind kind);

}  // namespace tesk
