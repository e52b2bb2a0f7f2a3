#include "tesk/controls/text/Italic.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"

#include <new>

namespace tesk {

Italic::Italic()
{
    SetItalic(true);
}

int32_t Italic::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* Italic::Create()
{
    return new (std::nothrow) Italic;
}

void Italic::Register()
{
    RegisterElementType(L"Italic", GetClassTypeId(), &Italic::Create, false);
}

const wchar_t* Italic::GetTypeName() const
{
    return L"Italic";
}

int32_t Italic::GetTypeId() const
{
    return GetClassTypeId();
}

Element* Italic::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : RichTextRange::QueryType(typeId);
}

}  // namespace tesk
