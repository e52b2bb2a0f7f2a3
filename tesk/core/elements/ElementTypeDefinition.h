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
// a public section of the class and takes the class's name; it only declares
// overrides of Element's virtual functions, static members and a hidden
// friend, never a virtual function of its own, so the order of the virtual
// functions stays Element's. The matching DEFINE macro goes in the class's
// .cpp, inside namespace tesk. Each is used with a trailing semicolon. The
// type name is the class name, so the name markup registers, the name an
// element reports and the class can never drift apart.
//
// TypeBase is the base class QueryType asks after answering for the class;
// Base is the base class whose properties follow the table's. Naming a class
// above the nearest one with a type (or properties) of its own would skip
// that class's answers or table, so the DEFINE macros refuse to compile then:
// each DECLARE macro gives its class a hidden friend that only argument-
// dependent lookup finds, and overload resolution between them picks the one
// of the nearest class (a conversion to a nearer base is the better one). Any
// base at or below that nearest class names the same functions, the direct
// base included. A class that writes its property operations by hand declares
// them with TESK_DECLARE_ELEMENT_PROPERTIES all the same. The DEFINE macros
// also refuse a class whose DECLARE macro names another class: its friend
// would answer for that class, and a class below it could then skip it.

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyEntry.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace tesk {

class Element;
class ObjectWithProperties;

// What the nearest-class lookups answer.
template <class Class>
struct ElementClassTag {};

// The roots of the two lookups: Element writes its type members by hand, and
// ObjectWithProperties declares the property operations. Self is the class
// asking, whose own answer does not count; only unevaluated operands call
// these.
template <class Self>
std::enable_if_t<!std::is_same<Self, Element>::value, ElementClassTag<Element>> NearestClassWithType(Element*, Self*);
template <class Self>
std::enable_if_t<!std::is_same<Self, ObjectWithProperties>::value, ElementClassTag<ObjectWithProperties>>
NearestClassWithProperties(ObjectWithProperties*, Self*);

// Instantiated with the nearest class with a type (or properties) of its own
// above the defined class and the one the named base leads to, so that the
// compiler's message on a mismatch names both.
template <class NearestAboveClass, class NearestFromNamedBase>
struct NamedBaseCheck {
    static constexpr bool ok = std::is_same<NearestAboveClass, NearestFromNamedBase>::value;
    static_assert(ok, "the named base class lies above NearestAboveClass, which has a type or properties of its own");
};

}  // namespace tesk

// The nearest class above Class (Self = Class drops its own answer) against
// the nearest class at or above Base (Self = void keeps Base's own).
#define TESK_CHECK_NAMED_BASE(lookup, Class, Base, what)                                                               \
    static_assert(std::is_base_of<Base, Class>::value, #Base " is a base class of " #Class);                           \
    static_assert(!std::is_same<Base, Class>::value, #Class " names itself as its base class");                        \
    static_assert(::tesk::NamedBaseCheck<decltype(lookup(static_cast<Class*>(nullptr), static_cast<Class*>(nullptr))), \
                      decltype(lookup(static_cast<Base*>(nullptr), static_cast<void*>(nullptr)))>::ok,                 \
        #Class ": " #Base " skips a nearer base class with " what " of its own; name the direct base")

// The nearest class at or above Class is Class itself: its DECLARE macro named
// it.
#define TESK_CHECK_DECLARED_NAME(lookup, Class, what)                                                                  \
    static_assert(std::is_same<decltype(lookup(static_cast<Class*>(nullptr), static_cast<void*>(nullptr))),            \
                      ::tesk::ElementClassTag<Class>>::value,                                                          \
        #Class ": the declaration of its " what " names another class; pass " #Class " to the DECLARE macro")

// ---- in the class declaration

#define TESK_DECLARE_ELEMENT_TYPE(Class)                                                                               \
    static int32_t GetClassTypeId();                                                                                   \
    const wchar_t* GetTypeName() const override;                                                                       \
    int32_t GetTypeId() const override;                                                                                \
    ::tesk::Element* QueryType(int32_t typeId) override;                                                               \
    template <class Self>                                                                                              \
    friend std::enable_if_t<!std::is_same<Self, Class>::value, ::tesk::ElementClassTag<Class>> NearestClassWithType(   \
        Class*, Self*)

// A type markup can create by name.
#define TESK_DECLARE_REGISTERED_ELEMENT_TYPE(Class)                                                                    \
    TESK_DECLARE_ELEMENT_TYPE(Class);                                                                                  \
    static ::tesk::Element* Create();                                                                                  \
    static void Register()

#define TESK_DECLARE_ELEMENT_PROPERTIES(Class)                                                                         \
    int32_t SetProperty(const wchar_t* name, const wchar_t* text) override;                                            \
    void EnumPropertyNames(::tesk::PointerArray& names) override;                                                      \
    bool GetProperty(const wchar_t* name, ::tesk::WideString& out) override;                                           \
    template <class Self>                                                                                              \
    friend std::enable_if_t<!std::is_same<Self, Class>::value, ::tesk::ElementClassTag<Class>>                         \
    NearestClassWithProperties(Class*, Self*)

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
    TESK_CHECK_DECLARED_NAME(NearestClassWithType, Class, "type");                                                     \
    TESK_CHECK_NAMED_BASE(NearestClassWithType, Class, TypeBase, "a type")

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
    TESK_CHECK_DECLARED_NAME(NearestClassWithProperties, Class, "properties");                                         \
    TESK_CHECK_NAMED_BASE(NearestClassWithProperties, Class, Base, "properties")

// SetProperty as well: a row of the table first, then the base class.
#define TESK_DEFINE_ELEMENT_PROPERTIES(Class, Base, table)                                                             \
    int32_t Class::SetProperty(const wchar_t* name, const wchar_t* text)                                               \
    {                                                                                                                  \
        if (const ::tesk::PropertyEntry* entry = ::tesk::FindPropertyEntry(table, name))                               \
            return entry->set(*this, text);                                                                            \
        return Base::SetProperty(name, text);                                                                          \
    }                                                                                                                  \
    TESK_DEFINE_ELEMENT_PROPERTY_READS(Class, Base, table)
