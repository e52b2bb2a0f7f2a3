/*
 * Collects property names and values as text, without checking them against an element type.
 * SetProperty sends Base to the list of base names and Id to the parent class, and turns other
 * names into settings that this object owns.
 */
#include "tesk/core/elements/DefaultsElementResource.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <memory>
#include <new>

namespace tesk {

DefaultsElementResource::~DefaultsElementResource()
{
    settings_.DeleteStringPairs();
}

int32_t DefaultsElementResource::SetBase(const wchar_t* text)
{
    if (IsFrozen())
        return kErrorCannotChangeNow;
    bool wellFormed = true;
    // Split can fail for lack of memory as well as for bad text; the flag tells the two apart.
    if (!baseNames_.Split(text ? text : L"", L',', wellFormed))
        return wellFormed ? kErrorOutOfMemory : kErrorInvalidValue;
    return wellFormed ? kErrorNone : kErrorInvalidValue;
}

int32_t DefaultsElementResource::AddSetting(const wchar_t* name, const wchar_t* value)
{
    if (IsFrozen())
        return kErrorCannotChangeNow;
    for (int32_t i = 0; i < settings_.GetCount(); ++i) {
        if (StrEquals(GetSetting(i)->name.CStr(), name))
            return kErrorNoSuchProperty;
    }
    // The pair belongs to this pointer until Append succeeds, so a failure on the way frees it.
    // After release the list owns it and the destructor deletes it.
    std::unique_ptr<StringPair> pair(new (std::nothrow) StringPair);
    if (!pair || !pair->name.Assign(name ? name : L"") || !pair->value.Assign(value ? value : L"") ||
        !settings_.Append(pair.get()))
        return kErrorNoSuchProperty;
    pair.release();
    return kErrorNone;
}

int32_t DefaultsElementResource::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (StrEquals(name, L"Base"))
        return SetBase(text);
    if (StrEquals(name, L"Id"))
        return ElementResource::SetProperty(name, text);
    return AddSetting(name, text);
}

void DefaultsElementResource::EnumPropertyNames(PointerArray& names)
{
    ElementResource::EnumPropertyNames(names);
}

}  // namespace tesk
