#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

namespace tesk {

namespace {

// The registered types that show a text through their "Text" property, in
// the order they are tried. The button kinds stand for their common base,
// which is not registered itself.
const wchar_t* const kTextTakingTypes[] = {
    L"Text",
    L"RichText",
    L"RichTextRange",
    L"Button",
    L"CheckBox",
    L"RadioButton",
    L"HyperLink",
    L"DropDownItem",
    L"ListBoxItem",
};

}  // namespace

bool Element::SetDescendantText(const wchar_t* id, const wchar_t* text)
{
    // The controls live above this layer, so they are recognised by their
    // registered type ids and reached through their property.
    Element* found = FindById(id);
    if (!found)
        return false;
    for (const wchar_t* typeName : kTextTakingTypes) {
        const int32_t typeId = GetElementTypeId(typeName);
        if (typeId != 0 && found->QueryType(typeId))
            return found->SetProperty(L"Text", text) == kErrorNone;
    }
    return false;
}

}  // namespace tesk
