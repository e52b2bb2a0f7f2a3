#pragma once

// An element whose one child is the root of another markup document, loaded
// when its ResourceId is set.

#include "tesk/core/elements/Container.h"

namespace tesk {

class Include : public Container {
public:
    Include() = default;

    static int32_t GetClassTypeId();
    // The element type "Include" of markup.
    static Element* Create();
    static void Register();

    const wchar_t* GetTypeName() const override;
    int32_t GetTypeId() const override;
    Element* QueryType(int32_t typeId) override;
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;
    void EnumPropertyNames(PointerArray& names) override;
    bool GetProperty(const wchar_t* name, WideString& out) override;

    // The ResourceId setter: once only (10 when a child is already there);
    // the code of "The included file failed to parse." when the document
    // cannot be loaded or parsed.
    int32_t LoadSource(const wchar_t* resourceId);
};

}  // namespace tesk
