#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

namespace utillib {

// Field maps: how an object describes its attributes and child elements to the
// XML reader (COvXmlSerializer), which converts texts straight into its fields.

enum XmlFieldType : int32_t {
    XmlEnd = 0,
    XmlSigned = 1,
    XmlUnsigned = 2,
    XmlReal = 3,
    XmlHex = 4,
    XmlGuid = 5,
    XmlGuidAlt = 6,
    XmlZeroBytes = 7,
    XmlAnsiText = 8,
    XmlText = 9,
    XmlString = 10,
    XmlBstr = 11,
    XmlEmptyBstr = 12,
    XmlMacAddress = 13,
    XmlOptionalText = 14,
    XmlZero15 = 15,
    XmlIpAddress = 16,
    XmlZero17 = 17,
    XmlOptionalIp = 18,
    XmlDateUs = 19,
    XmlDateIsoUtc = 20,
    XmlBase64Fixed = 21,
    XmlHexFixed = 22,
    XmlBase64Buffer = 23,
    XmlHexBuffer = 24,
    XmlNamedValue = 25,
    XmlNamedList = 26,
    XmlVariant = 27,
    XmlVersion3 = 28,
    XmlVersion4 = 29,
    XmlValueElement = 30,
    XmlStructure = 31,
    XmlObjectPointer = 32,
    XmlEmbeddedObject = 33,
    XmlCollection = 34,
    XmlCollectionAlt = 35,
    XmlCollectionText = 36,
    XmlDateIsoAsWritten = 37,
};

class IOvXmlSerialize;
class COvXmlSerializer;
struct XmlMapNode;

// Converter of a type 25 row: direction 1 translates the text (length in
// characters) to *value; direction 0 (value to text) is for writers.
using XmlNameConverter = bool (*)(int direction, int32_t* value, const wchar_t* text, size_t length);
// Converter of a type 26 row: the pieces between the "," separators.
using XmlNameListConverter = bool (*)(
    int direction, int32_t* value, const wchar_t* const* starts, const size_t* lengths, size_t count);
using XmlCastFunction = IOvXmlSerialize* (*)(void* object);
using XmlNameMatcher = bool (*)(const wchar_t* name);

union XmlRowTypeData {
    const void* none;
    XmlNameConverter convert;
    XmlNameListConverter convertList;
    const XmlMapNode* node;
    XmlCastFunction cast;
    constexpr XmlRowTypeData() noexcept : none(nullptr) {}
    constexpr XmlRowTypeData(XmlNameConverter f) noexcept : convert(f) {}
    constexpr XmlRowTypeData(XmlNameListConverter f) noexcept : convertList(f) {}
    constexpr XmlRowTypeData(const XmlMapNode* n) noexcept : node(n) {}
    constexpr XmlRowTypeData(XmlCastFunction f) noexcept : cast(f) {}
};

// One row of a field map: eleven 32-bit words in the 32-bit build.
struct XmlFieldMapEntry {
    int32_t type;              // XmlFieldType; 0 closes the map
    int32_t elementValueType;  // type 30 only: the type of the element's text
    const wchar_t* name;
    int32_t reserved1;  // 0
    int32_t fieldId;    // passed to change notifications; -1 for none
    int32_t offset;     // byte offset of the field in the object
    int32_t size;       // bytes: inline text capacity or number width
    XmlRowTypeData typeData;
    XmlNameMatcher nameMatcher;
    int32_t reserved2;  // -1
    int32_t reserved3;  // 0
};
#if defined(_WIN64)
static_assert(sizeof(XmlFieldMapEntry) == 56, "pointer-sized fields in the 64-bit build");
#else
static_assert(sizeof(XmlFieldMapEntry) == 44, "eleven 32-bit words");
static_assert(offsetof(XmlFieldMapEntry, typeData) == 28, "row layout");
#endif

constexpr XmlFieldMapEntry XmlRow(int32_t type, const wchar_t* name, size_t offset, size_t size,
    XmlRowTypeData data = XmlRowTypeData(), int32_t fieldId = -1, XmlNameMatcher matcher = nullptr,
    int32_t elementValueType = 0)
{
    return XmlFieldMapEntry {type, elementValueType, name, 0, fieldId, static_cast<int32_t>(offset),
        static_cast<int32_t>(size), data, matcher, -1, 0};
}
constexpr XmlFieldMapEntry XmlMapEnd()
{
    return XmlFieldMapEntry {XmlEnd, 0, nullptr, 0, -1, 0, 0, XmlRowTypeData(), nullptr, -1, 0};
}

// The description of one class.
struct XmlMapNode {
    const wchar_t* elementName;
    const XmlFieldMapEntry* attributes;
    const XmlFieldMapEntry* children;
};

// What GetMap gives: the object, the chain it was asked from (or itself), the
// chain of a base class whose maps also apply, and the class's node.
struct XmlMapChain {
    void* object;
    const XmlMapChain* back;
    const XmlMapChain* base;
    const XmlMapNode* node;
};

// Where a lookup stands: the chain and the row within its map.
struct XmlMapPosition {
    const XmlMapChain* chain;
    const XmlFieldMapEntry* row;
};

enum class XmlMapKind { Attributes, Children };

// Finds the row answering `name`, starting at `*position` when it belongs to
// `start` (quick lookup) or at the first row; walks the chain's map, then its
// base link (or back link) until it returns to where it started. A row of
// `start`'s own map always wins over another chain's row of the same name,
// wherever the walk resumed. On success `*position` and `*owner` name the row
// and the chain whose object holds it.
const XmlFieldMapEntry* FindXmlMapRow(const XmlMapChain* start, XmlMapKind kind, const wchar_t* name,
    XmlMapPosition* position, bool quick, const XmlMapChain** owner);

// The record handed to the object's callbacks.
struct XmlCallbackContext {
    COvXmlSerializer* reader;
    const wchar_t* ownerNamespace;
    const wchar_t* ownerElementName;
    const wchar_t* elementName;
    int32_t fieldId;
};

enum XmlElementPhase : int32_t {
    XmlPhaseBefore = 0,  // before a frame is pushed or a text converted
    XmlPhaseEnded = 1,   // the element ended without error
    XmlPhaseFailed = 2,  // the element ended with an error
};

// An object the XML reader can fill. The bookkeeping (its chains) is kept
// here; GetMap builds them on first call under the process-wide map lock.
class IOvXmlSerialize {
public:
    virtual ~IOvXmlSerialize() = default;

    virtual const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) = 0;
    virtual bool ReservedA() { return true; }
    virtual HRESULT ReservedB(bool* flag)
    {
        if (flag)
            *flag = false;
        return S_OK;
    }
    virtual HRESULT OnPositionAttribute(const XmlCallbackContext&, int64_t /*value*/, bool /*relative*/)
    {
        return S_OK;
    }
    virtual HRESULT OnFieldChanged(const XmlCallbackContext&, void* /*field*/) { return S_OK; }
    virtual HRESULT OnFieldSet(const XmlCallbackContext&, void* /*field*/) { return S_OK; }
    virtual HRESULT ReservedC(void*, void*) { return S_OK; }
    virtual HRESULT OnChildElement(const XmlCallbackContext&, void* /*collection*/) { return S_OK; }
    virtual HRESULT OnCollectionText(
        const XmlCallbackContext&, const void* /*text*/, size_t /*bytes*/, void* /*field*/, int64_t /*position*/)
    {
        return S_OK;
    }
    virtual HRESULT ReservedD(void*, void*, void*) { return S_OK; }
    // phase 0: `*target` may be replaced with the object a pushed frame fills.
    // phases 1 and 2: `field` is the object of the frame that ended.
    virtual HRESULT OnElement(
        const XmlCallbackContext&, XmlElementPhase /*phase*/, void* /*field*/, void** /*target*/, bool* /*changed*/)
    {
        return S_OK;
    }

protected:
    IOvXmlSerialize() = default;
    IOvXmlSerialize(const IOvXmlSerialize&) : chain_ {}, alternateChain_ {} {}
    IOvXmlSerialize& operator=(const IOvXmlSerialize&) { return *this; }

    // Fills this object's chain with `node` on first use (the node itself is
    // static data, completed by `complete` once per class under the map lock).
    const XmlMapChain* ChainFor(
        bool alternate, const XmlMapChain* parent, const XmlMapNode* node, const XmlMapChain* base = nullptr);

    // Runs `complete` once per process under the process-wide map lock.
    static void CompleteMapOnce(bool& done, void (*complete)(void* context), void* context);

private:
    // Copies never take the chains: they point at the object they belong to.
    XmlMapChain chain_ {};
    XmlMapChain alternateChain_ {};
};

}  // namespace utillib
