#include "tesk/controls/text/Underline.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <new>

namespace tesk {

Underline::Underline()
{
    SetUnderline(true);
}

int32_t Underline::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Underline::Create()
{
    return new (std::nothrow) Underline;
}

void Underline::Register()
{
    RegisterElementType(L"Underline", GetClassTypeId(), &Underline::Create, false);
}

const wchar_t* Underline::GetTypeName() const
{
    return L"Underline";
}

int32_t Underline::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Underline::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : RichTextRange::QueryType(typeId);
}

}  // namespace tesk
