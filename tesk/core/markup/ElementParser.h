#pragma once

// Builds an element tree from a markup document: elements by registered type
// name, properties and bindings from attributes, resources, expression
// properties, glyphs, annotations and included documents, either as a new
// tree or under an existing host element. A failed document leaves nothing of
// itself behind and one error text with its line and column.
//
//     ElementParser parser;
//     Element* root = parser.Parse(L"file:Page.xml", nullptr);
//     if (!root) Report(parser.GetErrorText());

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/markup/TeskXmlParserBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tesk {

class Element;
class ElementResource;

// Extension points: lets a caller create element types first.
class IElementCreationHook {
public:
    // Null: the registry decides.
    virtual Element* CreateElement(const wchar_t* typeName) = 0;

protected:
    ~IElementCreationHook() = default;
};

// Extension points: the last word on unknown types and refused values.
class IElementParserErrorHook {
public:
    // An element for a type nobody else knows, or null.
    virtual Element* CreateUnknownElement(const wchar_t* typeName) = 0;
    // The code to report instead of a refused property or text; 0 accepts it.
    virtual int32_t OnPropertyError(Element* element, const wchar_t* name, const wchar_t* value, int32_t code) = 0;
    virtual int32_t OnTextError(Element* element, const wchar_t* text, int32_t code) = 0;

protected:
    ~IElementParserErrorHook() = default;
};

// One open element while its document is read.
struct ElementStackEntry {
    Element* element;
    WideString text;
    uint8_t endsWithGlyph;
};
#if !defined(_WIN64)
static_assert(sizeof(ElementStackEntry) == 12, "element, collected text, glyph flag");
#endif

class ElementParser : public TeskXmlParserBase {
public:
    enum State : int32_t {
        kStateBeforeRoot = 0,
        kStateInElement = 1,
        kStateInGlyph = 2,
        kStateInResource = 3,
        kStateInExpressionProperty = 4,
    };

    // Deeper trees would exhaust the stack of the recursive layout, paint
    // and destruction; included documents count with the document that
    // includes them.
    static constexpr int32_t kMaxElementNesting = 256;
    // Documents including documents, the outermost one not counted.
    static constexpr int32_t kMaxIncludeDepth = 16;
    // Documents one parse includes in all, at every depth and by every path
    // (instructions, Include elements, Defaults and bindings that load
    // markup): a tree that includes each document several times stays within
    // the depth limit while its work multiplies at every level.
    static constexpr int32_t kMaxIncludedDocuments = 4096;

    ElementParser() noexcept = default;
    ~ElementParser() override;

    // The root element (the host itself when one is given), or null after an
    // error; a failed parse removes what it added to the host.
    Element* Parse(const wchar_t* resourceId, Element* host);
    // The same for a document already in memory.
    Element* ParseBuffer(const void* bytes, size_t size, Element* host);
    const wchar_t* GetErrorText() const;

    void SetCreationHook(IElementCreationHook* hook) { creationHook_ = hook; }
    void SetErrorHook(IElementParserErrorHook* hook) { errorHook_ = hook; }

protected:
    void StartElement(const wchar_t* name, const wchar_t** attributes) override;
    void EndElement(const wchar_t* name) override;
    void CharacterData(const wchar_t* characters, int32_t count) override;
    void ProcessingInstruction(const wchar_t* target, const PointerArray& attributes) override;
    virtual Element* CreateElement(const wchar_t* typeName);
    virtual ElementResource* CreateResource(const wchar_t* name, const wchar_t** attributes);
    virtual void ApplyDefaults(Element* element, const wchar_t* defaultsText);
    virtual void SetProperty(Element* element, const wchar_t* name, const wchar_t* value);
    virtual void BindProperty(Element* element, const wchar_t* name, const wchar_t* expression);
    virtual void SetText(Element* element, const wchar_t* text);
    // False after an error.
    virtual bool AddChild(Element* parent, Element* child);
    virtual void HandleTeskPI(Element* current, const wchar_t* target, const PointerArray& attributes);
    // Notes about an element (empty property name) or one of its properties;
    // they are for the people who write markup.
    virtual void Annotation(Element* element, const wchar_t* propertyName, const wchar_t* value);

private:
    // What a resource id resolves to, so that two spellings of one document
    // meet: a file by its full path, a module's resource by its module and
    // name; empty for a document parsed from memory.
    struct DocumentIdentity {
        WideString nameOrPath;
        const void* module = nullptr;
        bool isFile = false;

        void Clear();
        bool Matches(const DocumentIdentity& other) const;
    };

    // False only when out of memory.
    static bool IdentifyDocument(const wchar_t* resourceId, DocumentIdentity& identity);
    // True when this parse now counts as included by the innermost one.
    bool JoinInnermostParse();
    void LeaveInnermostParse();
    ElementParser& TopLevelParse();
    bool CheckIncludeLimits(const wchar_t* resourceId);
    // False, with the error, when the includer may not include a document of
    // that identity at that depth.
    bool AdmitInclude(
        const ElementParser& includer, int32_t depth, const DocumentIdentity& document, const wchar_t* resourceId);
    bool CountInclude(const wchar_t* resourceId);
    // True, with the error, once the parse this one belongs to has reached
    // its include limit.
    bool StopAtIncludeLimit();
    void ReportIncludeLimit();
    void KeepIncludedFailure(const wchar_t* resourceId, const ElementParser& included);
    bool Begin(Element* host, const wchar_t* resourceId);
    bool LoadAndParse(const wchar_t* resourceId);
    Element* Finish();
    ElementStackEntry* Top() const;
    Element* CurrentElement() const;
    bool Push(Element* element);
    void DeliverText(ElementStackEntry& entry);
    void StartResource(const wchar_t* name, const wchar_t** attributes);
    void StartExpressionProperty(const wchar_t* name, const wchar_t** attributes);
    void StartGlyph(const wchar_t* name, const wchar_t* glyphText, const wchar_t** attributes);
    void StartOrdinaryElement(const wchar_t* name, const wchar_t** attributes);
    void SetAttributes(Element* element, const wchar_t** attributes);
    void ReportCodeText(int32_t code);
    void Include(Element* current, const wchar_t* resourceId);
    bool IsBeingIncluded(const DocumentIdentity& document) const;
    void RemoveFromHost();

    Element* root_ = nullptr;
    PointerArray stack_;  // ElementStackEntry*, owned
    int32_t state_ = kStateBeforeRoot;
    IElementCreationHook* creationHook_ = nullptr;
    IElementParserErrorHook* errorHook_ = nullptr;

    // What this parse attached directly to the host (children and a
    // tooltip): on failure exactly these are removed again.
    Element* host_ = nullptr;
    PointerArray attachedToHost_;
    // The tooltip the host had before this parse replaced it.
    std::unique_ptr<ToolTip> hostsOlderToolTip_;
    // The parser whose document includes this one, and this document's
    // identity, for the include limits.
    ElementParser* includer_ = nullptr;
    DocumentIdentity document_;
    int32_t includeDepth_ = 0;
    int32_t baseNesting_ = 0;
    // Kept by the outermost parse for all its documents: how many it has
    // included, and once that reached the limit, the id refused first.
    int32_t includedDocuments_ = 0;
    WideString includeLimitResource_;
    bool includeLimitReached_ = false;
    // Why a document that an element loaded while a property was set failed:
    // the cause to name when the setter refuses.
    WideString includedFailure_;
};

#if !defined(_WIN64)
static_assert(sizeof(ElementParser) == 52 + 60,
    "the base, root, stack, state, hooks, then the undo, the older tooltip and the include state");
#endif

}  // namespace tesk
