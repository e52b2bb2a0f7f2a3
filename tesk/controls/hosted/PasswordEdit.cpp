#include "tesk/controls/hosted/PasswordEdit.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

namespace {

const PropertyEntry kPasswordEditProperties[] = {
    MakeProperty<BoolAdapter, &PasswordEdit::SetMaskCharacters, &PasswordEdit::GetMaskCharacters>(L"MaskCharacters"),
};
constexpr PropertyTable kPasswordEditPropertyTable = MakePropertyTable(kPasswordEditProperties);

}  // namespace

int32_t PasswordEdit::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* PasswordEdit::Create()
{
    return new (std::nothrow) PasswordEdit;
}

void PasswordEdit::Register()
{
    RegisterElementType(L"PasswordEdit", GetClassTypeId(), &PasswordEdit::Create, false);
}

const wchar_t* PasswordEdit::GetTypeName() const
{
    return L"PasswordEdit";
}

int32_t PasswordEdit::GetTypeId() const
{
    return GetClassTypeId();
}

Element* PasswordEdit::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : Edit::QueryType(typeId);
}

int32_t PasswordEdit::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kPasswordEditPropertyTable, name))
        return entry->set(*this, text);
    return Edit::SetProperty(name, text);
}

void PasswordEdit::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kPasswordEditPropertyTable, names);
    Edit::EnumPropertyNames(names);
}

bool PasswordEdit::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kPasswordEditPropertyTable, name))
        return entry->get(*this, out);
    return Edit::GetProperty(name, out);
}

int32_t PasswordEdit::SetMaskCharacters(bool mask)
{
    if (maskCharacters_ != mask) {
        maskCharacters_ = mask;
        if (GetControlWindow())
            ApplyMask();
    }
    return kErrorNone;
}

void PasswordEdit::ApplyMask()
{
    if (const HWND control = GetControlWindow())
        SendMessageW(control, EM_SETPASSWORDCHAR, maskCharacters_ ? maskCharacter_ : 0, 0);
    Invalidate(nullptr);
}

void PasswordEdit::OnControlCreated()
{
    Edit::OnControlCreated();
    const HWND control = GetControlWindow();
    if (!control) {
        maskCharacter_ = 0;
        return;
    }
    if (maskCharacter_ == 0) {
        maskCharacter_ = static_cast<wchar_t>(SendMessageW(control, EM_GETPASSWORDCHAR, 0, 0));
        if (maskCharacter_ == 0)
            maskCharacter_ = L'*';
    }
    ApplyMask();
}

uint32_t PasswordEdit::GetControlStyle() const
{
    return ES_PASSWORD | ES_AUTOHSCROLL;
}

}  // namespace tesk
