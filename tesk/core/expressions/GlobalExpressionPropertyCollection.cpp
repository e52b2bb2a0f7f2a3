/*
 * Resolves names against one process-wide collection, creating a property for a name it does not
 * hold yet.
 */
#include "tesk/core/expressions/GlobalExpressionPropertyCollection.h"

#include "tesk/core/expressions/ExpressionNode.h"
#include "tesk/core/expressions/PropertyValue.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

namespace tesk {

namespace {

TeskGlobalObject<GlobalExpressionPropertyCollection> g_globalCollection;

}  // namespace

void GlobalExpressionPropertyCollection::LookupProperty(ExpressionNodeRef& out, const wchar_t* name)
{
    // GetOrCreate hands over a reference, which out takes without adding another.
    out = ExpressionNodeRef::Adopt(GetOrCreate(name));
}

bool GlobalExpressionPropertyCollection::UndefineProperty(const wchar_t* name)
{
    PropertyValue* property = GetOrCreate(name);
    if (!property)
        return false;
    const bool changed = property->SetUndefined();
    // Gives back the reference that GetOrCreate handed over.
    property->Release();
    return changed;
}

GlobalExpressionPropertyCollection& GetGlobalExpressionPropertyCollection()
{
    return g_globalCollection.Get();
}

}  // namespace tesk
