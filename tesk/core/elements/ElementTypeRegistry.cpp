/*
 * Keeps one heap-allocated entry for each registered name and answers lookups by walking the list
 * from the front, ignoring case. Registration goes straight to the global registry, whereas the
 * queries ask IsConstructed first and answer 0, null or false when there is none yet. Entries are
 * added but not removed one by one, so an index keeps its meaning.
 */
#include "tesk/core/elements/ElementTypeRegistry.h"

#include "tesk/base/PointerArray.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/runtime/TeskGlobalObject.h"

#include <new>

namespace tesk {

namespace {

class ElementTypeRegistry {
public:
    ElementTypeRegistry() noexcept = default;
    ElementTypeRegistry(const ElementTypeRegistry&) = delete;
    ElementTypeRegistry& operator=(const ElementTypeRegistry&) = delete;
    ~ElementTypeRegistry()
    {
        // The registry owns its entries. The cast back to the real type lets delete run the
        // destructor that frees the name, and this must precede FreeStorage, which drops the
        // pointers.
        for (int32_t i = 0; i < entries_.GetCount(); ++i)
            delete static_cast<ElementTypeEntry*>(entries_.At(i));
        entries_.FreeStorage();
    }

    const ElementTypeEntry* Find(const wchar_t* name) const
    {
        for (int32_t i = 0; i < entries_.GetCount(); ++i) {
            const auto* entry = static_cast<const ElementTypeEntry*>(entries_.At(i));
            if (StrCompareNoCase(entry->name.CStr(), name) == 0)
                return entry;
        }
        return nullptr;
    }

    bool Add(const wchar_t* name, int32_t typeId, ElementFactory factory, bool isWindow)
    {
        auto* entry = new (std::nothrow) ElementTypeEntry {WideString(), typeId, factory, isWindow};
        if (!entry)
            return false;
        // The name is filled before the entry joins the list, so a failure at either step leaves
        // the list without it and the entry still ours to delete.
        if (!entry->name.Assign(name) || !entries_.Append(entry)) {
            delete entry;
            return false;
        }
        return true;
    }

    int32_t GetCount() const { return entries_.GetCount(); }
    const ElementTypeEntry* At(int32_t index) const { return static_cast<const ElementTypeEntry*>(entries_.At(index)); }

private:
    PointerArray entries_;
};

TeskGlobalObject<ElementTypeRegistry> g_registry;

const ElementTypeEntry* FindEntry(const wchar_t* name)
{
    return g_registry.IsConstructed() ? g_registry.Get().Find(name) : nullptr;
}

}  // namespace

bool RegisterElementType(const wchar_t* name, int32_t typeId, ElementFactory factory, bool isWindow)
{
    if (StrIsEmpty(name) || !factory)
        return false;
    ElementTypeRegistry& registry = g_registry.Get();
    // The first registration wins: after "Panel", a later "PANEL" is refused and the existing
    // entry stays as it was.
    if (registry.Find(name))
        return false;
    return registry.Add(name, typeId, factory, isWindow);
}

int32_t GetElementTypeId(const wchar_t* name)
{
    const ElementTypeEntry* entry = FindEntry(name);
    return entry ? entry->typeId : 0;
}

ElementFactory GetElementFactory(const wchar_t* name)
{
    const ElementTypeEntry* entry = FindEntry(name);
    return entry ? entry->factory : nullptr;
}

bool IsWindowElementType(const wchar_t* name)
{
    const ElementTypeEntry* entry = FindEntry(name);
    return entry && entry->isWindow;
}

int32_t GetElementTypeCount()
{
    return g_registry.IsConstructed() ? g_registry.Get().GetCount() : 0;
}

const ElementTypeEntry* GetElementTypeEntry(int32_t index)
{
    // The construction test comes first so that Get is not reached without a registry. With three
    // entries, indexes 0 to 2 pass.
    if (!g_registry.IsConstructed() || index < 0 || index >= g_registry.Get().GetCount())
        return nullptr;
    return g_registry.Get().At(index);
}

}  // namespace tesk
