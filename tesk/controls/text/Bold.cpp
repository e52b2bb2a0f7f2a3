#include "tesk/controls/text/Bold.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <new>

namespace tesk {

namespace {

constexpr int32_t kBoldWeight = 700;  // FW_BOLD

}  // namespace

Bold::Bold()
{
    SetFontWeight(kBoldWeight);
}

int32_t Bold::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Bold::Create()
{
    return new (std::nothrow) Bold;
}

void Bold::Register()
{
    RegisterElementType(L"Bold", GetClassTypeId(), &Bold::Create, false);
}

const wchar_t* Bold::GetTypeName() const
{
    return L"Bold";
}

int32_t Bold::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Bold::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : RichTextRange::QueryType(typeId);
}

}  // namespace tesk
