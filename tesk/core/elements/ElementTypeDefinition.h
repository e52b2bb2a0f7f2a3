#pragma once

// The members every element class would otherwise write out by hand: its
// run-time type (class type id, type name, QueryType), its factory and
// registration under its markup name, and the forwarding of the property
// operations to its constant property table before its base class.
//
// Macros in DECLARE/DEFINE pairs, not a template base class: callers take
// X::GetClassTypeId, X::Create and &X::Register as the class's own members,
// each class needs its own type-id slot, and a template inserted between an
// element and its base would change the class chain. A DECLARE macro goes in
// a public section of the class; it only declares overrides of Element's
// virtual functions and static members, never a virtual function of its own,
// so the order of the virtual functions stays Element's. The matching DEFINE
// macro goes in the class's .cpp, inside namespace tesk. Each is used with a
// trailing semicolon. The type name is the class name, so the name markup
// registers, the name an element reports and the class can never drift apart.
//
// TypeBase is the nearest base class with a type of its own (QueryType answers
// for the class, then asks it); Base is the base class whose properties follow
// the table's.

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyEntry.h"

#include <cstdint>
#include <new>
#include <type_traits>

// ---- in the class declaration

#define TESK_DECLARE_ELEMENT_TYPE()                                                                                    \
    static int32_t GetClassTypeId();                                                                                   \
    const wchar_t* GetTypeName() const override;                                                                       \
    int32_t GetTypeId() const override;                                                                                \
    ::tesk::Element* QueryType(int32_t typeId) override

// A type markup can create by name.
#define TESK_DECLARE_REGISTERED_ELEMENT_TYPE()                                                                         \
    TESK_DECLARE_ELEMENT_TYPE();                                                                                       \
    static ::tesk::Element* Create();                                                                                  \
    static void Register()

#define TESK_DECLARE_ELEMENT_PROPERTIES()                                                                              \
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;                                            \
    void EnumPropertyNames(::tesk::PointerArray& names) override;                                                      \
    bool GetProperty(const wchar_t* name, ::tesk::WideString& out) override

// ---- in the class's .cpp

#define TESK_DEFINE_ELEMENT_TYPE(Class, TypeBase)                                                                      \
    int32_t Class::GetClassTypeId()                                                                                    \
    {                                                                                                                  \
        static int32_t typeId = 0;                                                                                     \
        return ::tesk::AllocateTypeIdOnce(typeId);                                                                     \
    }                                                                                                                  \
    const wchar_t* Class::GetTypeName() const                                                                          \
    {                                                                                                                  \
        return L"" #Class;                                                                                             \
    }                                                                                                                  \
    int32_t Class::GetTypeId() const                                                                                   \
    {                                                                                                                  \
        return GetClassTypeId();                                                                                       \
    }                                                                                                                  \
    ::tesk::Element* Class::QueryType(int32_t typeId)                                                                  \
    {                                                                                                                  \
        return typeId == GetClassTypeId() ? this : TypeBase::QueryType(typeId);                                        \
    }                                                                                                                  \
    static_assert(std::is_base_of<TypeBase, Class>::value, #TypeBase " is a base class of " #Class)

// Create: a default-constructed element, or null without memory.
#define TESK_DEFINE_ELEMENT_FACTORY(Class)                                                                             \
    ::tesk::Element* Class::Create()                                                                                   \
    {                                                                                                                  \
        return new (std::nothrow) Class;                                                                               \
    }                                                                                                                  \
    static_assert(std::is_base_of<::tesk::Element, Class>::value, #Class " is an element class")

// Register: the markup name is the class name; isWindow marks a top-level
// window type.
#define TESK_DEFINE_ELEMENT_REGISTRATION(Class, isWindow)                                                              \
    void Class::Register()                                                                                             \
    {                                                                                                                  \
        ::tesk::RegisterElementType(L"" #Class, GetClassTypeId(), &Class::Create, isWindow);                           \
    }                                                                                                                  \
    static_assert(std::is_same<decltype(&Class::Create), ::tesk::ElementFactory>::value, #Class "::Create")

#define TESK_DEFINE_REGISTERED_ELEMENT_TYPE(Class, TypeBase)                                                           \
    TESK_DEFINE_ELEMENT_TYPE(Class, TypeBase);                                                                         \
    TESK_DEFINE_ELEMENT_FACTORY(Class);                                                                                \
    TESK_DEFINE_ELEMENT_REGISTRATION(Class, false)

#define TESK_DEFINE_REGISTERED_WINDOW_TYPE(Class, TypeBase)                                                            \
    TESK_DEFINE_ELEMENT_TYPE(Class, TypeBase);                                                                         \
    TESK_DEFINE_ELEMENT_FACTORY(Class);                                                                                \
    TESK_DEFINE_ELEMENT_REGISTRATION(Class, true)

// EnumPropertyNames and GetProperty: the table's names and readable rows
// first, then the base class's.
#define TESK_DEFINE_ELEMENT_PROPERTY_READS(Class, Base, table)                                                         \
    void Class::EnumPropertyNames(::tesk::PointerArray& names)                                                         \
    {                                                                                                                  \
        ::tesk::AppendPropertyNames(table, names);                                                                     \
        Base::EnumPropertyNames(names);                                                                                \
    }                                                                                                                  \
    bool Class::GetProperty(const wchar_t* name, ::tesk::WideString& out)                                              \
    {                                                                                                                  \
        if (const ::tesk::PropertyEntry* entry = ::tesk::FindReadablePropertyEntry(table, name))                       \
            return entry->get(*this, out);                                                                             \
        return Base::GetProperty(name, out);                                                                           \
    }                                                                                                                  \
    static_assert(std::is_base_of<Base, Class>::value, #Base " is a base class of " #Class)

// SetProperty as well: a row of the table first, then the base class.
#define TESK_DEFINE_ELEMENT_PROPERTIES(Class, Base, table)                                                             \
    int32_t Class::SetProperty(const wchar_t* name, const wchar_t* text)                                               \
    {                                                                                                                  \
        if (const ::tesk::PropertyEntry* entry = ::tesk::FindPropertyEntry(table, name))                               \
            return entry->set(*this, text);                                                                            \
        return Base::SetProperty(name, text);                                                                          \
    }                                                                                                                  \
    TESK_DEFINE_ELEMENT_PROPERTY_READS(Class, Base, table)
