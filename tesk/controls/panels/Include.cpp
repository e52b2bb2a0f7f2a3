#include "tesk/controls/panels/Include.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kIncludeProperties[] = {
    MakeWriteOnlyProperty<TextAdapter, &Include::LoadSource>(L"ResourceId"),
};
constexpr PropertyTable kIncludePropertyTable = MakePropertyTable(kIncludeProperties);

// Registered once, so every failed include answers the same code.
int32_t GetParseFailedError()
{
    static int32_t code = 0;
    return KeptErrorMessageCode(code, L"The included file failed to parse.");
}

}  // namespace

int32_t Include::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Include::Create()
{
    return new (std::nothrow) Include;
}

void Include::Register()
{
    RegisterElementType(L"Include", GetClassTypeId(), &Include::Create, false);
}

const wchar_t* Include::GetTypeName() const
{
    return L"Include";
}

int32_t Include::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Include::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Container::QueryType(typeId);
}

int32_t Include::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kIncludePropertyTable, name))
        return entry->set(*this, text);
    return Container::SetProperty(name, text);
}

void Include::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kIncludePropertyTable, names);
    Container::EnumPropertyNames(names);
}

bool Include::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kIncludePropertyTable, name))
        return entry->get(*this, out);
    return Container::GetProperty(name, out);
}

int32_t Include::LoadSource(const wchar_t* resourceId)
{
    if (GetSingleChild())
        return kErrorCannotChangeNow;
    // The parser's own limits on include depth and cycles bound a document
    // that includes itself through an Include element too.
    ElementParser parser;
    if (!parser.Parse(resourceId, this))
        return GetParseFailedError();
    return kErrorNone;
}

}  // namespace tesk
