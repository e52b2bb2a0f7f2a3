// Element's resources: the per-element collection, the lookup through the
// ancestors, and applying Defaults styles.

#include "tesk/base/WideString.h"
#include "tesk/core/elements/BitmapElementResource.h"
#include "tesk/core/elements/DefaultsElementResource.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ResourceCollection.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

// The Defaults being applied, outermost first: a base met again on this
// chain would be applied without end. The count of applications bounds a
// chain that names a base twice on each level, which neither the cycle nor
// the depth check catches and which doubles its work with every level.
struct DefaultsChain {
    const DefaultsElementResource* active[Element::kMaxDefaultsDepth];
    int32_t depth = 0;
    int32_t applications = 0;
    bool stopped = false;
    int32_t result = kErrorNone;
    WideString* errorText = nullptr;

    bool IsActive(const DefaultsElementResource* resource) const
    {
        for (int32_t i = 0; i < depth; ++i) {
            if (active[i] == resource)
                return true;
        }
        return false;
    }

    void Fail(const wchar_t* name, const wchar_t* reason)
    {
        // Only the first reason is kept: it names where the chain went wrong.
        if (result != kErrorNone)
            return;
        result = kErrorInvalidValue;
        if (errorText) {
            errorText->Assign(L"The Defaults \"");
            errorText->Append(name ? name : L"");
            errorText->Append(reason);
        }
    }
};

void ApplySetting(Element& element, const StringPair& setting)
{
    const wchar_t* name = setting.name.CStr();
    const wchar_t* value = setting.value.CStr();
    if (value[0] == L'~' && value[1] != L'~') {
        element.SetBinding(name, value + 1, &element, nullptr);
        return;
    }
    // "~~" stands for a literal '~'.
    element.SetProperty(name, value[0] == L'~' ? value + 1 : value);
}

void ApplyDefaultsChain(Element& element, const wchar_t* name, Element& lookup, DefaultsChain& chain)
{
    auto* defaults = static_cast<DefaultsElementResource*>(lookup.FindDefaultsResource(name));
    if (!defaults)
        return;
    if (chain.IsActive(defaults)) {
        chain.Fail(name, L"\" are based on themselves.");
        return;
    }
    if (chain.depth == Element::kMaxDefaultsDepth) {
        chain.Fail(name, L"\" are based on more than 32 levels of Defaults.");
        return;
    }
    if (chain.applications == Element::kMaxDefaultsApplications) {
        // Named after the outermost Defaults: the whole chain is too large,
        // not the level where the count ran out.
        static_assert(Element::kMaxDefaultsApplications == 4096, "the text names the limit");
        chain.Fail(chain.active[0]->GetId().CStr(), L"\" apply more than 4096 Defaults in all.");
        chain.stopped = true;
        return;
    }
    ++chain.applications;
    chain.active[chain.depth++] = defaults;
    const StringList& bases = defaults->GetBaseNames();
    for (int32_t i = 0; i < bases.GetCount() && !chain.stopped; ++i)
        ApplyDefaultsChain(element, bases.At(i)->CStr(), lookup, chain);
    for (int32_t i = 0; i < defaults->GetSettingCount() && !chain.stopped; ++i)
        ApplySetting(element, *defaults->GetSetting(i));
    --chain.depth;
}

}  // namespace

bool Element::AddResource(ElementResource* resource)
{
    if (!resources_) {
        resources_ = new (std::nothrow) ResourceCollection;
        if (!resources_)
            return false;
    }
    if (!resources_->Add(resource))
        return false;
    InvalidateLayout();
    return true;
}

ElementResource* Element::FindResource(const wchar_t* id, ResourceKind kind)
{
    for (Element* element = this; element; element = element->GetParent()) {
        if (element->resources_) {
            if (ElementResource* resource = element->resources_->Find(id, kind))
                return resource;
        }
    }
    return FindGlobalResource(id, kind);
}

ElementResource* Element::FindDefaultsResource(const wchar_t* id)
{
    return FindResource(id, kResourceDefaults);
}

const BitmapRef* Element::FindBitmapResource(const wchar_t* id)
{
    auto* resource = static_cast<BitmapElementResource*>(FindResource(id, kResourceBitmap));
    return resource ? &resource->GetBitmap() : nullptr;
}

int32_t Element::ApplyDefaults(const wchar_t* name, Element* lookup, WideString* errorText)
{
    DefaultsChain chain;
    chain.errorText = errorText;
    ApplyDefaultsChain(*this, name, lookup ? *lookup : *this, chain);
    return chain.result;
}

}  // namespace tesk
