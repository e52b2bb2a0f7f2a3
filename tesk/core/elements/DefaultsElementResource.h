#pragma once

// A Defaults style: a list of property settings, possibly built on other
// Defaults named in Base, that Element::ApplyDefaults sets on an element. The
// values stay text until they are applied, so one style serves elements of
// every type and names properties that some of them lack.

#include "tesk/base/PointerArray.h"
#include "tesk/base/StringList.h"
#include "tesk/base/StringPair.h"
#include "tesk/core/elements/ElementResource.h"

namespace tesk {

class DefaultsElementResource : public ElementResource {
public:
    DefaultsElementResource() noexcept : ElementResource(kResourceDefaults) {}
    ~DefaultsElementResource() override;

    const StringList& GetBaseNames() const { return baseNames_; }
    int32_t GetSettingCount() const { return settings_.GetCount(); }
    // Null outside 0 to count - 1.
    const StringPair* GetSetting(int32_t index) const { return static_cast<StringPair*>(settings_.At(index)); }

    // The comma-separated names, trimmed; 4 for a malformed list (left empty).
    int32_t SetBase(const wchar_t* text);
    // A setting of a name not stored yet; 3 for a repeated name.
    int32_t AddSetting(const wchar_t* name, const wchar_t* value);

    // "Base" and "Id"; any other name is stored as a setting.
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;

private:
    StringList baseNames_;
    PointerArray settings_;  // StringPair*, owned
};

}  // namespace tesk
