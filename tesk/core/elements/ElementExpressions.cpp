// Element: its own expression properties, their place in the lookup chain,
// and the bindings of its properties.
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/BindingList.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/expressions/ExpressionNodeRef.h"
#include "tesk/core/expressions/ExpressionParser.h"
#include "tesk/core/expressions/ExpressionPropertyCollection.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <new>

namespace tesk {

void Element::LookupOwnProperty(ExpressionNodeRef& out, const wchar_t* name)
{
    // Cleared first, so an element without a collection does not leave an earlier node in out.
    out.Reset();
    if (expressionProperties_)
        expressionProperties_->LookupProperty(out, name);
}

// The collection is made on the first set. After a failed allocation the pointer stays null, so a
// later call tries again.
bool Element::EnsureExpressionProperties()
{
    if (!expressionProperties_)
        expressionProperties_ = new (std::nothrow) ExpressionPropertyCollection();
    return expressionProperties_ != nullptr;
}

void Element::RebindSubtree(const wchar_t* changedName)
{
    // The visitor has no captures, so the name travels through the void pointer and is cast back
    // to const before use. A tooltip is no child and the walk would miss it, hence the separate
    // recursion with the same name.
    VisitSubtree(
        [](Element* element, void* data) {
            const wchar_t* changedName = static_cast<const wchar_t*>(data);
            element->RebindAll(element, changedName);
            if (Element* toolTip = element->toolTip_)
                toolTip->RebindSubtree(changedName);
            return static_cast<int>(kVisitContinue);
        },
        const_cast<wchar_t*>(changedName));
}

int32_t Element::SetExpressionProperty(const wchar_t* name, const wchar_t* text)
{
    if (StrIsEmpty(name))
        return kErrorNoSuchProperty;
    if (!EnsureExpressionProperties())
        return kErrorOutOfMemory;
    expressionProperties_->SetString(name, text);
    // Whether or not the value changed: the name may be new here.
    RebindSubtree(name);
    return kErrorNone;
}

int32_t Element::SetExpressionProperty(const wchar_t* name, int32_t value)
{
    if (StrIsEmpty(name))
        return kErrorNoSuchProperty;
    if (!EnsureExpressionProperties())
        return kErrorOutOfMemory;
    expressionProperties_->SetNumber(name, value);
    // As with text, an equal number still rebinds, because bindings may have been waiting for this
    // name.
    RebindSubtree(name);
    return kErrorNone;
}

int32_t Element::SetExpressionProperty(const wchar_t* name, bool value)
{
    if (StrIsEmpty(name))
        return kErrorNoSuchProperty;
    if (!EnsureExpressionProperties())
        return kErrorOutOfMemory;
    expressionProperties_->SetBoolean(name, value);
    RebindSubtree(name);
    return kErrorNone;
}

int32_t Element::SetBinding(
    const wchar_t* propertyName, const wchar_t* expression, IExpressionContext* context, WideString* errorText)
{
    if (errorText)
        errorText->Clear();
    if (StrIsEmpty(propertyName))
        return kErrorNoSuchProperty;
    // An empty expression is the way to remove a binding. It reports success whether or not one
    // was there.
    if (StrIsEmpty(expression)) {
        RemoveBinding(propertyName);
        return kErrorNone;
    }
    // Parsed before the binding list is touched, so a bad expression leaves the property's
    // existing binding in place and its message in errorText.
    ExpressionNodeRef node;
    if (!ParseExpression(node, expression, context, errorText))
        return kErrorInvalidValue;
    if (!EnsureBindingList())
        return kErrorOutOfMemory;
    // A refusal by the list is reported as an unknown property.
    return GetBindingList()->Add(propertyName, node.Get()) ? kErrorNone : kErrorNoSuchProperty;
}

}  // namespace tesk
