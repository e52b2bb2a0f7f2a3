#pragma once
#include "UtilLib/XmlFieldMap.h"

#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace utillib {

// Value accessor of a type 30 row (a child element whose text has the row's
// element value type) and of repeated structure elements.
class IXmlValueAccessor {
public:
    virtual ~IXmlValueAccessor() = default;
    // A zeroed holder of `*size` bytes that a text is converted into.
    virtual HRESULT CreateValueHolder(void** holder, int32_t* size) = 0;
    // Takes the converted holder (or a finished object) under the element name.
    virtual HRESULT StoreValue(const wchar_t* elementName, void* value) = 0;
    virtual void ReleaseValue(void* value) = 0;
    // A new item for a repeated structure element; its map node.
    virtual HRESULT CreateItem(void** item, const XmlMapNode** node) = 0;
};

enum XmlReaderFlags : uint32_t {
    XmlReaderDefault = 0x1,
    XmlReaderTrackChanges = 0x2,
    XmlReaderReportSets = 0x4,
    XmlReaderSoap = 0x10,
    XmlReaderKeepNamespaces = 0x20,
    XmlReaderSoapTargetNamespace = 0x40,
    XmlReaderCollectUnmatchedText = 0x100,
};

enum XmlFrameKind : int32_t {
    XmlFrameValue = 1,
    XmlFrameStructure = 2,
    XmlFrameObject = 3,
};

constexpr size_t kXmlFrameNameChars = 64;
constexpr size_t kXmlMaxFrames = 16;

struct XmlElementFrame {
    XmlFrameKind kind;
    int32_t depth;
    int32_t parentFieldId;
    int32_t rowType;
    IOvXmlSerialize* owner;
    const XmlMapChain* chain;  // null for a collection frame
    XmlMapPosition attributePosition;
    XmlMapPosition elementPosition;
    wchar_t nameSpace[kXmlFrameNameChars];
    wchar_t elementName[kXmlFrameNameChars];
    int32_t fieldId;
    IXmlValueAccessor* accessor;
    void* object;
    void* field;  // collection frames: the collection
    HRESULT status;
    std::unique_ptr<XmlMapChain> ownChain;  // structure frames
    const XmlFieldMapEntry* row;            // value frames: their row, current again after an item
    bool collection;
};

// Root resolver: for a root element name, the object and chain to fill.
using XmlRootResolver = bool (*)(
    const wchar_t* elementName, void** rootObject, const XmlMapChain** rootChain, const XmlMapChain** parent);

// Fails when the document nests object and structure frames deeper than the
// frame stack holds.
constexpr HRESULT kXmlTooDeep = HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);

class COvXmlSerializer {
public:
    COvXmlSerializer(XmlRootResolver resolver, uint32_t flags);
    ~COvXmlSerializer();
    COvXmlSerializer(const COvXmlSerializer&) = delete;
    COvXmlSerializer& operator=(const COvXmlSerializer&) = delete;

    // Reads the file at `path` into *object (through `cast` when given).
    HRESULT DeserializeMapFromFile(const wchar_t* path, bool renameBadFile, void** object, XmlCastFunction cast);
    HRESULT _DeserializeMapFromFile(
        const wchar_t* path, bool renameBadFile, const XmlMapChain* rootChain, void** object, IOvXmlSerialize* root);

    // For OnChildElement: pushes a structure frame filling `object` through `node`.
    HRESULT PushStructure(const XmlMapNode* node, const wchar_t* elementName, void* object);

    void SetTargetNamespace(const wchar_t* text) { targetNamespace_ = text ? text : L""; }
    // Added to "_tlc" positions.
    void SetBasePosition(int64_t base) { basePosition_ = base; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::wstring targetNamespace_;
    int64_t basePosition_ = 0;
};

// Moves a file that failed to parse aside as NAME.badNN.EXT (02 to 99).
void RenameBadXmlFile(const wchar_t* path);

}  // namespace utillib
