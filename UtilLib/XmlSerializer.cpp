/*
 * Reads an XML file through Expat and writes its attributes and element texts straight into
 * objects described by field maps. Start handlers look each element up in the map of the innermost
 * frame and push a frame for an object, structure, list or collection; text gathers in a buffer
 * until the end handler converts it into the current row's field. Failures are parked in a frame's
 * status, and the next start or text handler turns them into a stop of the parser. A popped frame
 * reports to its parent's owner, and the outermost one supplies the final result and object. A
 * serializer can read several files one after another, because its state is reset before each
 * parse.
 */
#include "UtilLib/XmlSerializer.h"

#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/TraceMessage.h"
#include "UtilLib/XmlValueConverter.h"
#include "win32/ErrorConversion.h"
#include "win32/UniqueHandle.h"

#include <expat.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>
#include <new>
#include <string>
#include <type_traits>

namespace utillib {

// The handlers take Expat's strings as wchar_t without conversion, so an Expat built for UTF-8
// names must not compile here.
static_assert(std::is_same<XML_Char, wchar_t>::value, "Expat must deliver UTF-16 names and texts");

namespace {

// Read by the reader, declared with the library's other switches. Handles
// that are not declared yet (while config.xml itself is read) count as 0.
ConfigSwitch g_globalTraceSwitch = DeclareTraceSwitch(L"GlobalTrace");
ConfigSwitch g_xmlTraceSwitch = DeclareTraceSwitch(L"XmlSerialization");
ConfigSwitch g_xmlDisableQuickMap = DeclareBoolSwitch(L"XmlDisableQuickMap", false);

// The XML switch is passed as a function, not as a value, so the callee decides whether and when
// it is read.
bool XmlTraceAdmits(int level)
{
    return TraceLevelAdmitted(
        level, IsConfigLoaded(), SwitchLevel(g_globalTraceSwitch), [] { return SwitchLevel(g_xmlTraceSwitch); });
}

constexpr DWORD kChunkBytes = 8192;
constexpr DWORD kMaxUrlChars = 2083;
// Smallest capacity in bytes that AppendText reserves; 48 bytes hold 24 UTF-16 units.
constexpr size_t kTextBufferStart = 48;
constexpr wchar_t kSoapEnvelopeUri[] = L"http://schemas.xmlsoap.org/soap/envelope/";

// A handler's failure, carried to the handler's boundary (never into Expat).
struct XmlAbort {
    HRESULT hr;
};

// Rows of these types get their text as bytes of the thread's ANSI code page; other rows get raw
// UTF-16. Attribute values and element texts both go through this choice, so a new byte-oriented
// type has to be added here.
bool IsAnsiTextType(int32_t type)
{
    return type == XmlAnsiText || type == XmlBase64Fixed || type == XmlHexFixed || type == XmlBase64Buffer ||
        type == XmlHexBuffer;
}

// Value types are filled from one text, without a frame of their own. Types 30 to 36 are
// containers or collection text and are handled separately; 37 lies beyond them and so has to be
// named on its own.
bool IsValueType(int32_t type)
{
    return (type >= 1 && type <= 29) || type == XmlDateIsoAsWritten;
}

// Names longer than the frame's array are cut to kXmlFrameNameChars - 1 characters, and the result
// is terminated in either case. A frame pushed under an overlong name therefore reports the
// shortened one to callbacks.
void CopyName(wchar_t (&target)[kXmlFrameNameChars], const std::wstring& source)
{
    size_t n = std::min(source.size(), kXmlFrameNameChars - 1);
    std::wmemcpy(target, source.data(), n);
    target[n] = L'\0';
}

// Position given by an element's _tlc or _tlcp attribute. Zero means that there is nothing to
// report.
struct PositionEntry {
    int64_t position;
    bool relative;
};

}  // namespace

struct COvXmlSerializer::Impl {
    COvXmlSerializer* self;
    XML_Parser parser = nullptr;
    // False until the first read. The constructor has already configured the fresh parser, so the
    // first Reset can skip XML_ParserReset.
    bool parserUsed = false;
    uint32_t flags;
    XmlRootResolver resolver;

    void* rootObject = nullptr;
    IOvXmlSerialize* rootCast = nullptr;
    const XmlMapChain* rootChain = nullptr;
    // 3 when the root is an IOvXmlSerialize that is asked for its map again as the root element
    // starts, 2 when the given or resolved chain is used as it stands.
    int mode = 3;

    // Number of open elements, counting ignored ones. Frames record the depth they were pushed at,
    // and comparing the two tells a frame's own element, its direct children and anything deeper
    // apart.
    int depth = 0;
    std::vector<XmlElementFrame> frames;
    // Bytes of the text being gathered, ANSI or UTF-16 depending on the current row. Each start
    // tag empties it.
    std::vector<uint8_t> text;

    // The row that arriving text belongs to, the chain whose object holds its field, the field's
    // address, and the depth of the element that selected the row. They are set together when a
    // child element matches and emptied by ClearRow.
    const XmlFieldMapEntry* currentRow = nullptr;
    const XmlMapChain* currentRowChain = nullptr;
    void* currentField = nullptr;
    int currentRowDepth = 0;

    std::map<std::wstring, std::wstring> prefixes;
    std::vector<std::wstring> defaultNamespaces;
    // Counts open default-namespace declarations, including those too deep to be stored in
    // defaultNamespaces.
    int defaultNamespaceDepth = 0;

    // One slot for each open element, indexed by positionCount - 1. Elements nested deeper than
    // the array are counted but have no slot, so each access checks the count first.
    PositionEntry positions[kXmlMaxFrames] = {};
    int positionCount = 0;

    bool envelopeSeen = false;
    bool bodySeen = false;

    // Status of the outermost frame once it is popped. It stays E_UNEXPECTED when no element
    // matched the root, so a well-formed file with the wrong content still fails.
    HRESULT overall = E_UNEXPECTED;
    // The error that made a handler stop the parser. ParseChunk prefers it to a general E_FAIL,
    // since Expat itself knows only that it was stopped.
    HRESULT handlerFailure = S_OK;
    bool stopped = false;
    uint64_t bytesParsed = 0;
    void* resultObject = nullptr;

    Impl(COvXmlSerializer* owner, XmlRootResolver r, uint32_t f) : self(owner), flags(f), resolver(r)
    {
        // PushFrame refuses to go beyond kXmlMaxFrames, so with this reserve the vector never
        // reallocates. Code here keeps references to frames across pushes and depends on that.
        frames.reserve(kXmlMaxFrames);
        // With '@' as separator Expat delivers a namespaced name as "uri@local" and a plain one as
        // "local"; FormName relies on this form.
        parser = XML_ParserCreateNS(nullptr, L'@');
        if (parser)
            Configure();
    }
    ~Impl()
    {
        // Frames go innermost first, the reverse of their creation. No callbacks run here.
        while (!frames.empty())
            frames.pop_back();
        if (parser)
            XML_ParserFree(parser);
    }

    // Also runs after each parser reset, because XML_ParserReset drops the handlers and the user
    // data.
    void Configure()
    {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &OnStart, &OnEnd);
        XML_SetCharacterDataHandler(parser, &OnText);
        XML_SetNamespaceDeclHandler(parser, &OnNamespaceStart, &OnNamespaceEnd);
        // No external entity is ever read: a reference to one fails the parse.
        XML_SetExternalEntityRefHandler(parser, &RefuseExternalEntity);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        // Expat's protection against entity amplification stays at its defaults.
    }

    // Brings the state back to that of a new reader. The root fields are left alone, since the
    // caller assigns them right after this returns true. False means that Expat could not reset
    // its parser.
    bool Reset()
    {
        if (parserUsed) {
            if (!XML_ParserReset(parser, nullptr))
                return false;
            Configure();
        }
        parserUsed = true;
        depth = 0;
        frames.clear();
        text.clear();
        ClearRow();
        prefixes.clear();
        defaultNamespaces.clear();
        defaultNamespaceDepth = 0;
        positionCount = 0;
        envelopeSeen = bodySeen = false;
        overall = E_UNEXPECTED;
        handlerFailure = S_OK;
        stopped = false;
        bytesParsed = 0;
        resultObject = nullptr;
        return true;
    }

    void ClearRow()
    {
        currentRow = nullptr;
        currentRowChain = nullptr;
        currentField = nullptr;
        currentRowDepth = 0;
    }

    XmlElementFrame* Top() { return frames.empty() ? nullptr : &frames.back(); }

    // The record borrows its pointers from the frame and from elementName, so it is meant for the
    // duration of one callback. Without an owning frame the owner names are empty strings, not
    // null.
    XmlCallbackContext Context(const XmlElementFrame* owning, const wchar_t* elementName, int32_t fieldId)
    {
        return XmlCallbackContext {
            self, owning ? owning->nameSpace : L"", owning ? owning->elementName : L"", elementName, fieldId};
    }

    // ---- names ----

    std::wstring FormName(const wchar_t* raw, std::wstring* uriOut)
    {
        const wchar_t* at = std::wcschr(raw, L'@');
        if (!at) {
            if (uriOut)
                uriOut->clear();
            return raw;
        }
        std::wstring uri(raw, at - raw);
        std::wstring local(at + 1);
        if (uriOut)
            *uriOut = uri;
        if (flags & (XmlReaderSoap | XmlReaderSoapTargetNamespace)) {
            wchar_t canonical[kMaxUrlChars + 1] = {};
            DWORD size = kMaxUrlChars;
            // Equivalent spellings of a URI should compare equal below. If canonicalizing fails,
            // the URI is compared as written. On success the size comes back without the
            // terminator.
            if (SUCCEEDED(UrlCanonicalizeW(uri.c_str(), canonical, &size, 0)))
                uri.assign(canonical, size);
            // Elements of the SOAP envelope namespace get a fixed prefix, for example
            // "%soap%@Body", which cannot be mistaken for a plain "Body" of the payload.
            if (uri == kSoapEnvelopeUri)
                return ((flags & XmlReaderSoapTargetNamespace) ? L"%s%@" : L"%soap%@") + local;
            if (flags & XmlReaderSoapTargetNamespace) {
                const std::wstring& target = self->targetNamespace_;
                if (!uri.empty() && target.find(uri) != std::wstring::npos)
                    return local;
                return uri + L"@" + local;
            }
        }
        if (flags & XmlReaderKeepNamespaces)
            return uri + L"@" + local;
        return local;
    }

    // Must build the same text as FormName does for envelope elements, because the two are
    // compared for equality.
    std::wstring SoapName(const wchar_t* local) const
    {
        return std::wstring((flags & XmlReaderSoapTargetNamespace) ? L"%s%@" : L"%soap%@") + local;
    }

    // ---- frames ----

    XmlElementFrame& PushFrame(XmlFrameKind kind, int32_t rowType, IOvXmlSerialize* owner, const XmlMapChain* chain,
        const std::wstring& name, const std::wstring& uri, int32_t fieldId, void* object, void* field)
    {
        if (frames.size() >= kXmlMaxFrames)
            throw XmlAbort {kXmlTooDeep};
        XmlElementFrame f {};
        f.kind = kind;
        f.depth = depth;
        f.parentFieldId = fieldId;
        f.rowType = rowType;
        f.owner = owner;
        f.chain = chain;
        CopyName(f.nameSpace, uri);
        CopyName(f.elementName, name);
        f.fieldId = fieldId;
        f.object = object;
        f.field = field;
        f.status = S_OK;
        frames.push_back(std::move(f));
        return frames.back();
    }

    // Closes the innermost frame and hands its outcome to the frame below. End tags pass the
    // element's name; the final clean-up passes null, and then object and structure frames use
    // their stored name.
    void PopElemScope(const wchar_t* name)
    {
        if (frames.empty())
            return;
        XmlElementFrame popped = std::move(frames.back());
        frames.pop_back();
        XmlElementFrame* parent = Top();
        // The outermost frame has no parent to tell, so its object and status become the result of
        // the whole read.
        if (!parent) {
            resultObject = popped.object;
            overall = popped.status;
            return;
        }
        HRESULT hr = S_OK;
        // The ended element was a structure item of a list: it is stored under its element name
        // and then released through the accessor that created it.
        if (parent->kind == XmlFrameValue) {
            if (!FAILED(popped.status) && parent->accessor) {
                hr = parent->accessor->StoreValue(name ? name : popped.elementName, popped.object);
                parent->accessor->ReleaseValue(popped.object);
            }
        } else if (parent->owner) {
            const wchar_t* elementName = popped.kind == XmlFrameValue ? name : popped.elementName;
            if (!elementName) {
                if (XmlTraceAdmits(TraceLevelError)) {
                    TraceMessage record(TraceLevelError, true, "XmlSerialize", __LINE__);
                    record.Print(L"COvXmlSerializer::_PopElemScope() - null element!\r\n");
                }
            } else {
                XmlCallbackContext ctx = Context(parent, elementName, popped.fieldId);
                void* object = popped.object;
                bool changed = false;
                // The owner hears of failed elements too. What it answers, not the child's own
                // status, becomes the parent's status, so an owner can accept a failed child by
                // returning success.
                hr = parent->owner->OnElement(
                    ctx, FAILED(popped.status) ? XmlPhaseFailed : XmlPhaseEnded, object, &object, &changed);
                if (SUCCEEDED(hr))
                    hr = Notify(ctx, parent->owner, object, changed);
            }
        }
        // An earlier failure of the parent is kept; a later success must not hide it.
        if (!FAILED(parent->status))
            parent->status = hr;
    }

    // At most one notification goes out per value. When changes are tracked and the value did
    // change, OnFieldChanged takes precedence; otherwise OnFieldSet runs if sets are to be
    // reported.
    HRESULT Notify(const XmlCallbackContext& ctx, IOvXmlSerialize* owner, void* field, bool changed)
    {
        if ((flags & XmlReaderTrackChanges) && changed)
            return owner->OnFieldChanged(ctx, field);
        if (flags & XmlReaderReportSets)
            return owner->OnFieldSet(ctx, field);
        return S_OK;
    }

    const XmlFieldMapEntry* Lookup(
        XmlElementFrame& frame, XmlMapKind kind, const std::wstring& name, const XmlMapChain** owner)
    {
        // IsConfigLoaded is tested first so that the switch is not read while the configuration
        // itself is still being loaded.
        bool quick = !(IsConfigLoaded() && g_xmlDisableQuickMap.GetValue().value);
        // Attributes and child elements keep separate positions in each frame, so a search of one
        // map does not disturb the resume point of the other.
        XmlMapPosition& pos = kind == XmlMapKind::Attributes ? frame.attributePosition : frame.elementPosition;
        return FindXmlMapRow(frame.chain, kind, name.c_str(), &pos, quick, owner);
    }

    // Converts a value text into a row's field and reports it to the owner.
    HRESULT ConvertInto(XmlElementFrame& frame, const XmlFieldMapEntry& row, const XmlMapChain* chain,
        const void* value, size_t bytes, const wchar_t* elementName)
    {
        // The address is based on the object of the chain that owns the row, which may be a base
        // class chain, and not on the object of the frame.
        void* field = static_cast<char*>(chain->object) + row.offset;
        bool changed = false;
        HRESULT hr = ConvertXmlValue(
            &changed, value, bytes, row.type, field, row.size, row.typeData, (flags & XmlReaderTrackChanges) != 0);
        if (SUCCEEDED(hr) && frame.owner) {
            XmlCallbackContext ctx = Context(&frame, elementName, row.fieldId);
            hr = Notify(ctx, frame.owner, field, changed);
        }
        return hr;
    }

    // ---- handlers ----

    template <class F>
    static void Guard(void* user, F&& body)
    {
        Impl* impl = static_cast<Impl*>(user);
        // Expat may still deliver some events after XML_StopParser, for instance the end of an
        // empty element; they must not touch the frames any more.
        if (impl->stopped)
            return;
        HRESULT hr = S_OK;
        try {
            body(*impl);
            return;
        } catch (const XmlAbort& a) {
            hr = a.hr;
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        } catch (...) {
            hr = E_FAIL;
        }
        impl->Fail(hr);
    }

    // Records the error in both the reader and the innermost frame, so that the frame is later
    // reported as failed. A code that is not a failure becomes E_FAIL, because a stopped parse
    // must not look like a success.
    void Fail(HRESULT hr)
    {
        if (!FAILED(hr))
            hr = E_FAIL;
        handlerFailure = hr;
        if (XmlElementFrame* top = Top())
            if (!FAILED(top->status))
                top->status = hr;
        stopped = true;
        // XML_FALSE makes the stop final: the parse cannot be resumed, and XML_Parse returns an
        // error.
        XML_StopParser(parser, XML_FALSE);
    }

    static void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes)
    {
        Guard(user, [&](Impl& impl) { impl.StartElement(name, attributes); });
    }
    static void XMLCALL OnEnd(void* user, const XML_Char* name)
    {
        Guard(user, [&](Impl& impl) { impl.EndElement(name); });
    }
    static void XMLCALL OnText(void* user, const XML_Char* s, int len)
    {
        Guard(user, [&](Impl& impl) { impl.CharacterData(s, len); });
    }
    static void XMLCALL OnNamespaceStart(void* user, const XML_Char* prefix, const XML_Char* uri)
    {
        Guard(user, [&](Impl& impl) {
            if (prefix) {
                impl.prefixes[prefix] = uri ? uri : L"";
            } else {
                // Only the first kXmlMaxFrames declarations are stored; deeper ones are merely
                // counted. OnNamespaceEnd mirrors this: with a limit of N, ending declaration N +
                // 1 lowers the count and pops nothing, and ending declaration N pops the last
                // stored one.
                if (impl.defaultNamespaceDepth++ < static_cast<int>(kXmlMaxFrames))
                    impl.defaultNamespaces.push_back(uri ? uri : L"");
            }
        });
    }
    static void XMLCALL OnNamespaceEnd(void* user, const XML_Char* prefix)
    {
        Guard(user, [&](Impl& impl) {
            if (prefix) {
                impl.prefixes.erase(prefix);
            } else if (impl.defaultNamespaceDepth > 0) {
                if (impl.defaultNamespaceDepth-- <= static_cast<int>(kXmlMaxFrames) && !impl.defaultNamespaces.empty())
                    impl.defaultNamespaces.pop_back();
            }
        });
    }
    static int XMLCALL RefuseExternalEntity(
        XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        // XML_STATUS_ERROR is zero, which is how this handler tells Expat that the entity could
        // not be processed.
        return XML_STATUS_ERROR;
    }

    // Conversions and callbacks store their failure in the frame instead of throwing. This check
    // turns such a stored failure into an abort before more input is processed.
    void ThrowIfTopFailed()
    {
        if (XmlElementFrame* top = Top())
            if (FAILED(top->status))
                throw XmlAbort {top->status};
    }

    // Runs only while no frame is open, so payload inside the root is not checked. Envelope may
    // come once, Header after Envelope and before Body, Body once after Envelope, and other names
    // only after Body has started. Anything else aborts with E_UNEXPECTED.
    void CheckSoapOrder(const std::wstring& name)
    {
        if (!(flags & (XmlReaderSoap | XmlReaderSoapTargetNamespace)))
            return;
        if (name == SoapName(L"Envelope")) {
            if (envelopeSeen)
                throw XmlAbort {E_UNEXPECTED};
            envelopeSeen = true;
        } else if (name == SoapName(L"Header")) {
            if (!envelopeSeen || bodySeen)
                throw XmlAbort {E_UNEXPECTED};
        } else if (name == SoapName(L"Body")) {
            if (!envelopeSeen || bodySeen)
                throw XmlAbort {E_UNEXPECTED};
            bodySeen = true;
        } else if (!bodySeen) {
            throw XmlAbort {E_UNEXPECTED};
        }
    }

    bool SoapMode() const { return (flags & (XmlReaderSoap | XmlReaderSoapTargetNamespace)) != 0; }

    void StartElement(const wchar_t* rawName, const wchar_t** attributes)
    {
        std::wstring uri;
        const std::wstring name = FormName(rawName, &uri);
        // Counted before anything can return early, so that ignored elements are balanced by
        // EndElement as well.
        ++depth;
        if (positionCount++ < static_cast<int>(kXmlMaxFrames))
            positions[positionCount - 1] = PositionEntry {0, false};
        // Text that came before a child element is dropped; a value consists of the text after the
        // last start tag.
        text.clear();

        ThrowIfTopFailed();

        // Attributes may fill an object only if this very element opened its frame, which is what
        // this flag remembers.
        bool framePushedHere = false;
        if (frames.empty()) {
            CheckSoapOrder(name);
            // Outside the SOAP modes only the document element can be the root.
            if (!SoapMode() && depth != 1)
                return;
            // The envelope elements are wrappers; the root object is looked for below them.
            if (SoapMode() &&
                (name == SoapName(L"Envelope") || name == SoapName(L"Header") || name == SoapName(L"Body")))
                return;
            // With no root given, the resolver picks one from the element name. A false answer
            // aborts; a true answer without a chain just skips the element.
            if (!rootChain && resolver) {
                void* object = nullptr;
                const XmlMapChain* chain = nullptr;
                const XmlMapChain* parent = nullptr;
                if (!resolver(name.c_str(), &object, &chain, &parent))
                    throw XmlAbort {E_UNEXPECTED};
                if (chain) {
                    rootChain = chain;
                    rootObject = object ? object : chain->object;
                    mode = 2;
                }
            }
            if (!rootChain)
                return;
            if (!rootChain->node)
                throw XmlAbort {E_UNEXPECTED};
            // An element of another name is passed over. Outside the SOAP modes no later element
            // can be the root, so such a document ends with E_UNEXPECTED.
            if (!rootChain->node->elementName || name != rootChain->node->elementName)
                return;
            const XmlMapChain* chain = rootChain;
            IOvXmlSerialize* owner = rootCast;
            if (mode == 3 && rootCast)
                chain = rootCast->GetMap(false, nullptr);
            PushFrame(XmlFrameObject, XmlObjectPointer, owner, chain, name, uri, -1, rootObject, nullptr);
            framePushedHere = true;
        } else {
            XmlElementFrame& top = frames.back();
            // Descendants of an unknown element are ignored by this test. With the innermost frame
            // at depth 2, an unknown child at depth 3 pushes nothing, and its own child at depth 4
            // is not equal to 2 + 1.
            const bool directChild = depth == top.depth + 1;
            if (top.kind == XmlFrameObject && !top.chain) {
                // A collection: its owner makes the item and pushes its frame.
                if (directChild && top.owner) {
                    XmlCallbackContext ctx = Context(&top, name.c_str(), top.fieldId);
                    size_t before = frames.size();
                    HRESULT hr = top.owner->OnChildElement(ctx, top.field);
                    // The callback may have pushed an item frame, so the collection is found by
                    // its old index and not as the top. An earlier failure stored there is kept.
                    XmlElementFrame& collection = frames[before - 1];
                    if (!FAILED(collection.status))
                        collection.status = hr;
                    framePushedHere = frames.size() > before;
                }
            } else if (top.kind == XmlFrameValue && directChild && currentRow &&
                currentRow->elementValueType == XmlStructure && top.accessor) {
                void* item = nullptr;
                const XmlMapNode* node = nullptr;
                // In a list of structures the accessor creates each item and names the map node
                // that fills it. PopElemScope later stores and releases the item.
                HRESULT hr = top.accessor->CreateItem(&item, &node);
                if (FAILED(hr))
                    throw XmlAbort {hr};
                if (item && node) {
                    PushStructureFrame(node, name, uri, item, top.owner, top.fieldId);
                    framePushedHere = true;
                }
            } else if (directChild && top.chain) {
                StartChildElement(top, name, uri, &framePushedHere);
            }
        }

        ThrowIfTopFailed();

        XmlElementFrame* top = Top();
        // Expat passes names and values alternately and ends the array with a null name, hence the
        // step of two.
        for (const wchar_t** a = attributes; a && a[0]; a += 2) {
            std::wstring attrName = FormName(a[0], nullptr);
            const wchar_t* value = a[1] ? a[1] : L"";
            if ((attrName == L"_tlc" || attrName == L"_tlcp") && currentRow) {
                uint64_t v = 0;
                // Only a "0x" prefix is read, as hexadecimal; any other text counts as 0. With a
                // base position of 100, _tlc="0x10" gives 116, while _tlcp="0x10" stays 16 and is
                // marked relative.
                if (value[0] == L'0' && value[1] == L'x')
                    v = std::wcstoull(value + 2, nullptr, 16);
                int64_t position = static_cast<int64_t>(v);
                if (attrName == L"_tlc")
                    position += self->basePosition_;
                if (positionCount <= static_cast<int>(kXmlMaxFrames) && positionCount > 0)
                    positions[positionCount - 1] = PositionEntry {position, attrName == L"_tlcp"};
                continue;
            }
            // Attributes of elements without a frame and map of their own, such as plain values,
            // lists and collections, have no field to go to.
            if (!top || top->depth != depth || !top->chain || !framePushedHere)
                continue;
            const XmlMapChain* owner = nullptr;
            const XmlFieldMapEntry* row = Lookup(*top, XmlMapKind::Attributes, attrName, &owner);
            if (!row || !IsValueType(row->type))
                continue;
            std::string ansi;
            const void* data = value;
            size_t bytes = std::wcslen(value) * sizeof(wchar_t);
            if (IsAnsiTextType(row->type)) {
                ansi = ToAnsi(value, std::wcslen(value));
                data = ansi.data();
                bytes = ansi.size();
            }
            top->status = ConvertInto(*top, *row, owner, data, bytes, name.c_str());
        }
    }

    void PushStructureFrame(const XmlMapNode* node, const std::wstring& name, const std::wstring& uri, void* object,
        IOvXmlSerialize* owner, int32_t fieldId)
    {
        // A plain structure has no GetMap, so a chain is made for it. Its back link points to
        // itself and it has no base, so a lookup stays within this one node.
        auto chain = std::make_unique<XmlMapChain>();
        chain->object = object;
        chain->back = chain.get();
        chain->base = nullptr;
        chain->node = node;
        XmlElementFrame& f =
            PushFrame(XmlFrameStructure, XmlStructure, owner, chain.get(), name, uri, fieldId, object, nullptr);
        // The frame becomes the owner after the push. Moving the unique_ptr does not move the
        // chain, so the raw pointer already held in the frame stays valid.
        f.ownChain = std::move(chain);
    }

    void StartChildElement(XmlElementFrame& top, const std::wstring& name, const std::wstring& uri, bool* pushed)
    {
        const XmlMapChain* owner = nullptr;
        const XmlFieldMapEntry* row = Lookup(top, XmlMapKind::Children, name, &owner);
        if (!row)
            return;
        currentRow = row;
        currentRowChain = owner;
        currentField = static_cast<char*>(owner->object) + row->offset;
        currentRowDepth = depth;
        // These types need no frame: their text is gathered first and handled by EndChildElement.
        if (IsValueType(row->type) || row->type == XmlCollectionText)
            return;

        XmlCallbackContext ctx = Context(&top, name.c_str(), row->fieldId);
        IOvXmlSerialize* topOwner = top.owner;
        // The owner may redirect this during the call before the push, for instance to an object
        // it has just created.
        void* target = currentField;
        bool changed = false;
        auto before = [&]() {
            HRESULT hr = topOwner ? topOwner->OnElement(ctx, XmlPhaseBefore, currentField, &target, &changed) : S_OK;
            if (FAILED(hr))
                throw XmlAbort {hr};
        };
        switch (row->type) {
        case XmlValueElement: {
            int32_t evt = row->elementValueType;
            // A list holds plain values or structures (31). A missing type, a nested list (30) or
            // types 32 to 35 are a mistake in the map and fail with E_INVALIDARG.
            if (evt == 0 || evt == XmlValueElement || (evt >= XmlObjectPointer && evt <= XmlCollectionAlt)) {
                top.status = E_INVALIDARG;
                return;
            }
            before();
            // The field holds a pointer to the accessor. It is read after before() so that the
            // owner has had the chance to create the accessor or to redirect the target.
            auto* accessor = *static_cast<IXmlValueAccessor**>(target);
            XmlElementFrame& f = PushFrame(
                XmlFrameValue, XmlValueElement, topOwner, nullptr, name, uri, row->fieldId, nullptr, currentField);
            f.accessor = accessor;
            // Keeps the row so that EndElement can make it current again after an item with its
            // own frame has ended.
            f.row = row;
            break;
        }
        case XmlStructure:
            before();
            if (!row->typeData.node)
                return;
            PushStructureFrame(row->typeData.node, name, uri, target, topOwner, row->fieldId);
            break;
        case XmlObjectPointer:
        case XmlEmbeddedObject: {
            before();
            IOvXmlSerialize* object;
            if (row->type == XmlObjectPointer) {
                // Read after before(), since the owner may fill in the pointer there. Without a
                // cast function the pointer must be stored as an IOvXmlSerialize pointer, because
                // a void pointer gets no base class adjustment. The same holds for an embedded
                // object at the row's offset.
                void* held = *static_cast<void**>(target);
                object = row->typeData.cast ? (held ? row->typeData.cast(held) : nullptr)
                                            : static_cast<IOvXmlSerialize*>(held);
            } else {
                object = row->typeData.cast ? row->typeData.cast(target) : static_cast<IOvXmlSerialize*>(target);
            }
            if (!object)
                return;  // nothing to fill: the element is ignored
            // The filled object becomes the owner of its own frame, so callbacks for its fields go
            // to it and not to the object that contains it.
            PushFrame(XmlFrameObject, row->type, object, object->GetMap(false, nullptr), name, uri, row->fieldId,
                object, nullptr);
            break;
        }
        case XmlCollection:
        case XmlCollectionAlt:
            before();
            // The null chain is what marks this frame as a collection in StartElement. The
            // containing object stays the owner and is asked to make each item.
            PushFrame(XmlFrameObject, row->type, topOwner, nullptr, name, uri, row->fieldId, target, target);
            break;
        default:
            return;
        }
        *pushed = true;
    }

    // Uses the thread's code page, once to measure and once to convert. The length is given
    // explicitly, so no terminator is counted or written. Empty input returns early because the
    // API rejects a length of zero.
    static std::string ToAnsi(const wchar_t* s, size_t length)
    {
        if (length == 0)
            return std::string();
        int n = WideCharToMultiByte(CP_THREAD_ACP, 0, s, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (n <= 0)
            throw XmlAbort {win32::HResultFromLastError()};
        std::string out(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_THREAD_ACP, 0, s, static_cast<int>(length), &out[0], n, nullptr, nullptr);
        return out;
    }

    void AppendText(const void* data, size_t bytes)
    {
        size_t needed = text.size() + bytes;
        // Doubling keeps long texts that arrive in many pieces from being copied each time. With
        // 10 bytes held, a capacity of 48 and 60 bytes arriving, 70 are needed and 96 are
        // reserved.
        if (needed > text.capacity())
            text.reserve(std::max({text.capacity() * 2, needed, kTextBufferStart}));
        const uint8_t* p = static_cast<const uint8_t*>(data);
        text.insert(text.end(), p, p + bytes);
    }

    // Expat may split one text over several calls, so pieces are appended here and converted only
    // at the end tag. Text with no current row is dropped unless unmatched text is to be
    // collected.
    void CharacterData(const wchar_t* s, int length)
    {
        if (!currentRow && !(flags & XmlReaderCollectUnmatchedText))
            return;
        ThrowIfTopFailed();
        if (length <= 0)
            return;
        if (currentRow && IsAnsiTextType(currentRow->type)) {
            std::string ansi = ToAnsi(s, static_cast<size_t>(length));
            AppendText(ansi.data(), ansi.size());
        } else {
            AppendText(s, static_cast<size_t>(length) * sizeof(wchar_t));
        }
    }

    void EndElement(const wchar_t* rawName)
    {
        const std::wstring name = FormName(rawName, nullptr);
        const int ending = depth;
        // The depth drops before the helpers run, so in EndChildElement the ending element is at
        // depth + 1.
        --depth;
        XmlElementFrame* top = Top();
        // True for an element that ends without a frame of its own directly below the innermost
        // frame. With that frame at depth 2, an element ending at depth 3 is finished here, and
        // one ending at depth 2 pops the frame further down.
        if (top && !FAILED(top->status) && ending == top->depth + 1) {
            EndChildElement(*top, name);
            top = Top();
        }
        if (top && positionCount > 0 && positionCount <= static_cast<int>(kXmlMaxFrames)) {
            const PositionEntry& p = positions[positionCount - 1];
            // Reported after the value has been stored, and only if the status is exactly S_OK;
            // another success code skips the report.
            if (top->status == S_OK && p.position != 0 && top->owner) {
                XmlCallbackContext ctx = Context(top, name.c_str(), top->fieldId);
                top->status = top->owner->OnPositionAttribute(ctx, p.position, p.relative);
            }
        }
        // Success codes such as S_FALSE count for one element only and must not influence the next
        // one.
        if (top && top->status > 0)
            top->status = S_OK;
        if (positionCount > 0)
            --positionCount;
        if (top && ending == top->depth) {
            PopElemScope(name.c_str());
            ClearRow();
            // Inside a list the list's row stays current for the next item.
            if (XmlElementFrame* list = Top()) {
                // The popped item changed the current row while its own children were read;
                // without restoring it, the next item would not be recognized as part of the list.
                if (list->kind == XmlFrameValue && list->row) {
                    currentRow = list->row;
                    currentField = list->field;
                    currentRowDepth = list->depth;
                }
            }
        }
    }

    void EndChildElement(XmlElementFrame& top, const std::wstring& name)
    {
        const XmlFieldMapEntry* row = currentRow;
        if (row && row->type == XmlValueElement && top.kind == XmlFrameValue) {
            int32_t evt = row->elementValueType;
            // Structure items have a frame of their own and were already stored when it was
            // popped.
            if (evt == XmlStructure)
                return;
            if (evt >= XmlObjectPointer && evt <= XmlCollectionText) {
                top.status = E_INVALIDARG;
                return;
            }
            if (!top.accessor)
                return;
            void* holder = nullptr;
            int32_t size = 0;
            // The accessor supplies temporary storage for one item. The text is converted into it
            // and stored under the element's name, and the holder is released even if converting
            // or storing failed.
            HRESULT hr = top.accessor->CreateValueHolder(&holder, &size);
            if (SUCCEEDED(hr) && !holder)
                hr = E_OUTOFMEMORY;
            if (SUCCEEDED(hr)) {
                bool changed = false;
                hr = ConvertXmlValue(&changed, text.data(), text.size(), evt, holder, size, XmlRowTypeData(), false);
                if (SUCCEEDED(hr))
                    hr = top.accessor->StoreValue(name.c_str(), holder);
                top.accessor->ReleaseValue(holder);
            }
            top.status = hr;
            return;
        }
        // The row belongs to another element. If an object at depth 2 selected the row, an unknown
        // child ending at depth 3 does not match it, and its text is dropped.
        if (!row || currentRowDepth != depth + 1) {
            // Text of an unknown element can go to the owner on request, with field id -1 and no
            // field.
            if (!row && (flags & XmlReaderCollectUnmatchedText) && !text.empty() && top.owner) {
                XmlCallbackContext ctx = Context(&top, name.c_str(), -1);
                top.status = top.owner->OnCollectionText(ctx, text.data(), text.size(), nullptr, CurrentPosition());
            }
            return;
        }
        if (row->type >= XmlCollection && row->type <= XmlCollectionText) {
            if (!text.empty() && top.owner) {
                XmlCallbackContext ctx = Context(&top, name.c_str(), row->fieldId);
                top.status =
                    top.owner->OnCollectionText(ctx, text.data(), text.size(), currentField, CurrentPosition());
            }
            return;
        }
        if (IsValueType(row->type)) {
            if (top.owner) {
                XmlCallbackContext ctx = Context(&top, name.c_str(), row->fieldId);
                void* target = currentField;
                bool changed = false;
                // The owner can veto the value here. A replaced target has no effect on plain
                // values; they go to the row's own field.
                HRESULT hr = top.owner->OnElement(ctx, XmlPhaseBefore, currentField, &target, &changed);
                if (FAILED(hr)) {
                    top.status = hr;
                    ClearRow();
                    return;
                }
            }
            top.status = ConvertInto(top, *row, currentRowChain, text.data(), text.size(), name.c_str());
            // Keeps whitespace that follows the element from being gathered for this row.
            ClearRow();
        }
    }

    int64_t CurrentPosition() const
    {
        if (positionCount > 0 && positionCount <= static_cast<int>(kXmlMaxFrames))
            return positions[positionCount - 1].position;
        return 0;
    }

    // ---- reading ----

    HRESULT ParseChunk(const char* data, int length, bool final)
    {
        if (XML_Parse(parser, data, length, final) == XML_STATUS_OK)
            return S_OK;
        HRESULT hr = FAILED(handlerFailure) ? handlerFailure : E_FAIL;
        // Marks the open frame as failed, so that closing it afterwards reports the failed phase
        // to its owner. Malformed XML comes through here with E_FAIL.
        if (XmlElementFrame* top = Top())
            if (!FAILED(top->status))
                top->status = hr;
        return hr;
    }

    void TraceParseError(HRESULT hr)
    {
        if (!XmlTraceAdmits(TraceLevelError))
            return;
        XML_Error code = XML_GetErrorCode(parser);
        // XML_ERROR_ABORTED only says that a handler stopped the parser, so it is not shown as a
        // syntax error.
        const XML_LChar* message =
            code != XML_ERROR_NONE && code != XML_ERROR_ABORTED ? XML_ErrorString(code) : nullptr;
        TraceMessage record(TraceLevelError, true, "XmlSerialize", __LINE__);
        record.Print(L"%S\r\n\tParser HRESULT 0x%x\r\n\tXML error at line %d, %s\r\n",
            "COvXmlSerializer::_DeserializeMapFromFile()", static_cast<unsigned>(hr),
            static_cast<int>(XML_GetCurrentLineNumber(parser)), message ? message : L"<no parse error>");
    }

    HRESULT ReadFile(HANDLE file)
    {
        std::vector<char> chunk(kChunkBytes);
        for (;;) {
            DWORD read = 0;
            if (!::ReadFile(file, chunk.data(), kChunkBytes, &read, nullptr))
                return win32::HResultFromLastError();
            const char* data = chunk.data();
            DWORD length = read;
            if (bytesParsed == 0) {
                // Blank lines before the declaration of an 8-bit file; a blank
                // followed by NUL is UTF-16 without a byte-order mark and stays.
                while (length > 0 && (data[0] == ' ' || (data[0] >= '\t' && data[0] <= '\r')) &&
                    !(length > 1 && data[1] == '\0')) {
                    // An XML declaration is allowed only at the very start, so "\r\n<?xml" would
                    // fail without this. The bytes 20 00 stay, because removing one of them would
                    // shift the UTF-16 text.
                    ++data;
                    --length;
                }
                // A chunk of blanks only leaves bytesParsed at 0, so skipping goes on in the next
                // one. At the end of the file the loop falls through instead, and Expat gets its
                // final call.
                if (read > 0 && length == 0)
                    continue;
            }
            // The read that returns 0 bytes is passed on as the final piece; Expat then reports an
            // unclosed or empty document.
            HRESULT hr = ParseChunk(data, static_cast<int>(length), read == 0);
            bytesParsed += length;
            if (FAILED(hr)) {
                TraceParseError(hr);
                return hr;
            }
            if (read == 0)
                return S_OK;
        }
    }
};

COvXmlSerializer::COvXmlSerializer(XmlRootResolver resolver, uint32_t flags)
    : impl_(std::make_unique<Impl>(this, resolver, flags))
{}

COvXmlSerializer::~COvXmlSerializer() = default;

HRESULT COvXmlSerializer::DeserializeMapFromFile(
    const wchar_t* path, bool renameBadFile, void** object, XmlCastFunction cast)
{
    if (!object || !*object)
        return E_POINTER;
    // Without a cast function *object must have been stored as an IOvXmlSerialize pointer.
    IOvXmlSerialize* root = cast ? cast(*object) : static_cast<IOvXmlSerialize*>(*object);
    if (!root)
        return E_POINTER;
    const XmlMapChain* chain = root->GetMap(false, nullptr);
    return _DeserializeMapFromFile(path, renameBadFile, chain, object, root);
}

HRESULT COvXmlSerializer::_DeserializeMapFromFile(
    const wchar_t* path, bool renameBadFile, const XmlMapChain* rootChain, void** object, IOvXmlSerialize* root)
{
    if (!path)
        return E_POINTER;
    Impl& impl = *impl_;
    if (!impl.parser)
        return E_OUTOFMEMORY;
    win32::UniqueKernelHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Failures up to the reset return directly, so a file that cannot be opened is never renamed.
    if (!file)
        return win32::HResultFromLastError();
    if (!impl.Reset())
        return E_OUTOFMEMORY;

    // Assigned on each call, which also discards a root that the resolver chose for an earlier
    // file.
    impl.rootChain = rootChain;
    impl.rootCast = root;
    impl.rootObject = object && *object ? *object : (rootChain ? rootChain->object : nullptr);
    impl.mode = root ? 3 : 2;
    HRESULT hr = impl.ReadFile(file.get());
    // The handle was opened without delete sharing, so it must be closed before RenameBadXmlFile
    // can move the file.
    file.reset();

    // Commit what is still open: object and structure frames under their
    // stored names, value frames not at all.
    impl.positionCount = 0;
    // After a complete parse nothing is left here. After an error the open frames are closed
    // innermost first, and the last one sets the overall status and the result object.
    while (!impl.frames.empty())
        impl.PopElemScope(nullptr);

    // Done even if the read failed, so the caller may get a partly filled object together with an
    // error.
    if (object && impl.resultObject)
        *object = impl.resultObject;
    // A read or parse error takes precedence over the status of the root frame.
    HRESULT result = FAILED(hr) ? hr : impl.overall;
    if (FAILED(result) && renameBadFile)
        RenameBadXmlFile(path);
    return result;
}

// Lets an owner open a frame for an item it has made, typically from OnChildElement. The frame
// belongs to the element being started, so a later call would attach it to the wrong depth. Errors
// are returned and also stored in the innermost frame, since the caller may ignore the result.
HRESULT COvXmlSerializer::PushStructure(const XmlMapNode* node, const wchar_t* elementName, void* object)
{
    Impl& impl = *impl_;
    XmlElementFrame* top = impl.Top();
    if (!node || !object)
        return E_POINTER;
    HRESULT hr = S_OK;
    try {
        IOvXmlSerialize* owner = top ? top->owner : nullptr;
        if (owner) {
            XmlCallbackContext ctx = impl.Context(top, elementName, top->fieldId);
            bool changed = false;
            // The owner may exchange the object here; the frame then fills the replacement.
            hr = owner->OnElement(ctx, XmlPhaseBefore, object, &object, &changed);
            if (FAILED(hr))
                throw XmlAbort {hr};
        }
        std::wstring uri = top ? top->nameSpace : L"";
        impl.PushStructureFrame(node, elementName ? elementName : L"", uri, object, owner, top ? top->fieldId : -1);
    } catch (const XmlAbort& a) {
        hr = a.hr;
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr))
        if (XmlElementFrame* t = impl.Top())
            if (!FAILED(t->status))
                t->status = hr;
    return hr;
}

// Moves "config.xml" to "config.bad02.xml", or to the first free number up to 99, in the same
// folder. Nothing is reported if this fails.
void RenameBadXmlFile(const wchar_t* path)
{
    wchar_t drive[_MAX_DRIVE], folder[_MAX_DIR], base[_MAX_FNAME], ext[_MAX_EXT];
    if (_wsplitpath_s(path, drive, folder, base, ext) != 0)
        return;
    wchar_t target[MAX_PATH] = {};
    for (int n = 2; n <= 99; ++n) {
        wchar_t name[_MAX_FNAME + 8];
        _snwprintf(name, _MAX_FNAME + 8, L"%s.bad%02d", base, n);
        name[_MAX_FNAME + 7] = L'\0';
        // A negative result means that the new path does not fit; the file then keeps its name.
        if (_snwprintf(target, MAX_PATH, L"%s%s%s%s", drive, folder, name, ext) < 0)
            return;
        target[MAX_PATH - 1] = L'\0';
        if (GetFileAttributesW(target) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    // Matters when all the numbers are taken: the target is then the .bad99 name, and the older
    // file has to go because MoveFileW does not overwrite.
    DeleteFileW(target);
    MoveFileW(path, target);
}

}  // namespace utillib
