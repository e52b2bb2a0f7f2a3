#pragma once

// The registry of element types by name, filled once at framework start-up by
// the registration table and read by the markup parser. Names are unique
// without regard to case.

#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

class Element;

// Creates a default-constructed element, or null without memory.
using ElementFactory = Element* (*)();

struct ElementTypeEntry {
    WideString name;
    int32_t typeId;
    ElementFactory factory;
    bool isWindow;
};

#if !defined(_WIN64)
static_assert(sizeof(ElementTypeEntry) == 16, "name, type id, factory and flag");
#endif

// False for an empty name, a null factory, a name already registered, or
// without memory (the registry is then unchanged).
bool RegisterElementType(const wchar_t* name, int32_t typeId, ElementFactory factory, bool isWindow);
// 0 when the name is not registered.
int32_t GetElementTypeId(const wchar_t* name);
ElementFactory GetElementFactory(const wchar_t* name);
bool IsWindowElementType(const wchar_t* name);
int32_t GetElementTypeCount();
// The entries in registration order; null past the end.
const ElementTypeEntry* GetElementTypeEntry(int32_t index);

}  // namespace tesk
