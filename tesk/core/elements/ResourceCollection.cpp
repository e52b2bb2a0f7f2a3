/*
 * Keeps owned resources in one array and finds them by a linear scan over kind and Id. Add
 * replaces a match and freezes what it takes in. The process-wide collection sits in a lazily
 * built global.
 */
#include "tesk/core/elements/ResourceCollection.h"

#include "tesk/base/TextFunctions.h"

namespace tesk {

namespace {

TeskGlobalObject<ResourceCollection> g_globalResources;

}  // namespace

ResourceCollection::~ResourceCollection()
{
    for (int32_t i = 0; i < resources_.GetCount(); ++i)
        delete At(i);
    resources_.FreeStorage();
}

ElementResource* ResourceCollection::Find(const wchar_t* id, ResourceKind kind) const
{
    if (!id || *id == L'\0')
        return nullptr;
    for (int32_t i = 0; i < resources_.GetCount(); ++i) {
        ElementResource* resource = At(i);
        if (resource->GetKind() == kind && StrEquals(resource->GetId().CStr(), id))
            return resource;
    }
    return nullptr;
}

bool ResourceCollection::Add(ElementResource* resource)
{
    if (!resource)
        return true;
    // Room first, so that a failure leaves the old resource in place.
    if (!resources_.EnsureCapacity(resources_.GetCount() + 1))
        return false;
    // Adding a resource that is already here must not delete it.
    if (resources_.IndexOf(resource) >= 0) {
        resource->Freeze();
        return true;
    }
    // Find gives null for an empty Id, so such resources replace nothing and pile up until the
    // collection is destroyed.
    if (ElementResource* old = Find(resource->GetId().CStr(), resource->GetKind())) {
        resources_.Remove(old);
        delete old;
    }
    // The room was reserved above, so the append needs no memory after the old resource is gone.
    resources_.Append(resource);
    resource->Freeze();
    return true;
}

ResourceCollection& GetGlobalResources()
{
    return g_globalResources.Get();
}

ElementResource* FindGlobalResource(const wchar_t* id, ResourceKind kind)
{
    // Get would build the collection; a mere lookup must not.
    if (!g_globalResources.IsConstructed())
        return nullptr;
    return g_globalResources.Get().Find(id, kind);
}

}  // namespace tesk
