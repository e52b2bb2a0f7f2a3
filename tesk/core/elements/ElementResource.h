#pragma once

// A named resource that markup attaches to an element: a text, a colour, a
// bitmap or a Defaults style. It is configured by property name while it is
// free and becomes read-only once a collection takes it, since lookups from
// any element below may already hold what it answers.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/ObjectWithProperties.h"

#include <cstdint>

namespace tesk {

enum ResourceKind : int32_t {
    kResourceString = 0,
    kResourceDefaults = 1,
    kResourceColor = 2,
    kResourceBitmap = 3,
};

class ElementResource : public ObjectWithProperties {
public:
    ResourceKind GetKind() const { return kind_; }
    const WideString& GetId() const { return id_; }
    bool IsFrozen() const { return frozen_ != 0; }
    void Freeze() { frozen_ = 1; }

    // Stored, trimmed, only while the Id is empty (else kErrorSetOnlyOnce).
    int32_t SetId(const wchar_t* id);

    // "Id"; every other name is unknown (3).
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;

protected:
    explicit ElementResource(ResourceKind kind) noexcept : kind_(kind) {}

private:
    ResourceKind kind_;
    WideString id_;
    uint8_t frozen_ = 0;
};

}  // namespace tesk
