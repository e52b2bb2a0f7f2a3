/*
 * Builds a tree of elements from markup. Parse and ParseBuffer prepare the state in Begin, the
 * document then arrives through the element, text and processing-instruction callbacks, and Finish
 * hands over the root or undoes the work. A stack of open elements, each with its pending text,
 * decides where children, resources and text go, while state_ marks the special elements that
 * accept no content. Included documents run in parsers of their own, linked through includer_, and
 * share one include count in the outermost parser.
 */
#include "tesk/core/markup/ElementParser.h"

#include "tesk/base/StringPair.h"
#include "tesk/base/TextFunctions.h"
#include "tesk/core/elements/BitmapElementResource.h"
#include "tesk/core/elements/ColorElementResource.h"
#include "tesk/core/elements/DefaultsElementResource.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementResource.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/StringElementResource.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/expressions/ExpressionParser.h"
#include "tesk/core/markup/ExpressionProperty.h"
#include "tesk/core/markup/MarkupText.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <windows.h>

#include <new>

namespace tesk {

namespace {

// The innermost parse running on this thread. A document parsed while
// another is being parsed (by an element that loads markup as one of its
// properties is set) counts as included by it, so the include limits hold on
// that path too.
thread_local ElementParser* t_innermostParse = nullptr;

// Makes a parser the thread's innermost one for the length of a block. The previous pointer is
// read before it is overwritten and put back at the end, so nested parses unwind in reverse order.
class InnermostParseScope {
public:
    explicit InnermostParseScope(ElementParser* parser) : previous_(t_innermostParse) { t_innermostParse = parser; }
    ~InnermostParseScope() { t_innermostParse = previous_; }
    InnermostParseScope(const InnermostParseScope&) = delete;
    InnermostParseScope& operator=(const InnermostParseScope&) = delete;

private:
    ElementParser* previous_;
};

// Names are matched with the namespace directly in front of the local name, its last colon being
// the boundary. A prefix test therefore finds the namespace, and skipping the prefix's length
// gives the local name.
const wchar_t kResourcesNamespace[] = L"urn:schemas:kestnetworks-com:tesk:resources:";
const wchar_t kExpressionsNamespace[] = L"urn:schemas:kestnetworks-com:tesk:expressions:";
const wchar_t kExpressionPropertyName[] = L"urn:schemas:kestnetworks-com:tesk:expressions:Property";
const wchar_t kAnnotationsNamespace[] = L"urn:schemas:kestnetworks-com:tesk:annotations:";
const wchar_t kShortResourcePrefix[] = L"Resource.";

// Null stands for an unknown kind as well as for lack of memory. CreateResource asks
// IsKnownResourceKind first, so that a null can be reported as out of memory; a new kind has to be
// added to both functions.
ElementResource* NewResource(const wchar_t* kindName)
{
    if (StrEquals(kindName, L"String"))
        return new (std::nothrow) StringElementResource;
    if (StrEquals(kindName, L"Defaults"))
        return new (std::nothrow) DefaultsElementResource;
    if (StrEquals(kindName, L"Color"))
        return new (std::nothrow) ColorElementResource;
    if (StrEquals(kindName, L"Bitmap"))
        return new (std::nothrow) BitmapElementResource;
    return nullptr;
}

bool IsKnownResourceKind(const wchar_t* kindName)
{
    return StrEquals(kindName, L"String") || StrEquals(kindName, L"Defaults") || StrEquals(kindName, L"Color") ||
        StrEquals(kindName, L"Bitmap");
}

}  // namespace

void ElementParser::DocumentIdentity::Clear()
{
    nameOrPath.Clear();
    module = nullptr;
    isFile = false;
}

// The file flag and the module count as well as the name: resources of the same name in two
// modules are two documents, and a file is distinct from a resource that shares its name.
bool ElementParser::DocumentIdentity::Matches(const DocumentIdentity& other) const
{
    // Windows finds files and resource names without regard to case, in
    // every script.
    return isFile == other.isFile && module == other.module &&
        CompareStringOrdinal(nameOrPath.CStr(), -1, other.nameOrPath.CStr(), -1, TRUE) == CSTR_EQUAL;
}

// What loading the id reads: the full path of its file, as Windows resolves
// it, or its module and its resource name, which resolution takes trimmed and
// without the options.
bool ElementParser::IdentifyDocument(const wchar_t* resourceId, DocumentIdentity& identity)
{
    identity.Clear();
    ResourceLocation location(resourceId);
    if (!location.IsValid()) {
        // Its load fails; the id stands for itself.
        return identity.nameOrPath.Assign(resourceId);
    }
    if (!location.HasFilePath()) {
        identity.module = location.GetModule();
        return identity.nameOrPath.Assign(location.GetName());
    }
    identity.isFile = true;
    const wchar_t* path = location.GetFilePath().CStr();
    // The first call returns the size with the terminating null, the second the length without it,
    // which is why success means written < needed. For C:\a.xml these are 9 and 8.
    const DWORD needed = GetFullPathNameW(path, 0, nullptr, nullptr);
    // A path that cannot be resolved, or is too long for this range, is identified by its text as
    // given.
    if (needed > 0 && needed < 0x8000) {
        WideStringBuffer buffer(identity.nameOrPath, static_cast<int32_t>(needed));
        if (!buffer.Get())
            return false;
        const DWORD written = GetFullPathNameW(path, needed, buffer.Get(), nullptr);
        const bool made = written > 0 && written < needed;
        buffer.SetLength(made ? static_cast<int32_t>(written) : 0);
        if (made)
            return true;
    }
    return identity.nameOrPath.Assign(location.GetFilePath());
}

// Finish empties the stack at the end of a parse, so this loop normally finds nothing.
ElementParser::~ElementParser()
{
    for (int32_t i = 0; i < stack_.GetCount(); ++i)
        delete static_cast<ElementStackEntry*>(stack_.At(i));
}

// Loads a document and returns its root, or null after an error. With a host, the content is
// attached to it and the host itself is returned.
Element* ElementParser::Parse(const wchar_t* resourceId, Element* host)
{
    // This has to come before the scope below, which makes this parser the innermost one and so
    // hides the parse to be joined.
    const bool joined = JoinInnermostParse();
    Element* root;
    {
        InnermostParseScope scope(this);
        // Begin goes first because it identifies the document that the limit check compares with
        // those already open.
        if (Begin(host, resourceId) && CheckIncludeLimits(resourceId))
            LoadAndParse(resourceId);
        // A setter may have swallowed the refusal of a document further down. Turning the reached
        // limit into an error here makes Finish discard the tree instead of returning it.
        StopAtIncludeLimit();
        root = Finish();
    }
    if (joined) {
        // A failure is passed on here for joined parses alone; Include reports the failure of the
        // parser it creates itself. This must precede LeaveInnermostParse, which clears includer_.
        if (!root)
            includer_->KeepIncludedFailure(resourceId, *this);
        LeaveInnermostParse();
    }
    return root;
}

// Works like Parse without a resource id. document_ stays empty, so the buffer is not compared in
// the search for self-inclusion, and it is not counted as an included document. Its element
// nesting still adds to that of a parse it joins.
Element* ElementParser::ParseBuffer(const void* bytes, size_t size, Element* host)
{
    const bool joined = JoinInnermostParse();
    Element* root;
    {
        InnermostParseScope scope(this);
        if (Begin(host, nullptr))
            ParseBytes(bytes, size);
        StopAtIncludeLimit();
        root = Finish();
    }
    if (joined)
        LeaveInnermostParse();
    return root;
}

// Undoes JoinInnermostParse, so that the object holds no pointer to a parser that may be gone and
// can serve as a top-level parser next time.
void ElementParser::LeaveInnermostParse()
{
    includer_ = nullptr;
    includeDepth_ = 0;
    baseNesting_ = 0;
}

// Links this parser to the one already running on the thread. It answers false, and changes
// nothing, when Include has set the link already, when no parse is running, or when this parser is
// itself the innermost one.
bool ElementParser::JoinInnermostParse()
{
    if (includer_ || !t_innermostParse || t_innermostParse == this)
        return false;
    includer_ = t_innermostParse;
    includeDepth_ = includer_->includeDepth_ + 1;
    // The element that loads this document is the top of the other's stack.
    const int32_t below = includer_->stack_.GetCount() > 0 ? includer_->stack_.GetCount() - 1 : 0;
    // The loading element is left out because it is usually the host here and is counted again on
    // this parser's stack. With a base of 10 and 4 open elements in the other parser, this one
    // starts at 10 + 3 = 13.
    baseNesting_ = includer_->baseNesting_ + below;
    return true;
}

// The include count and the limit flag are used in the outermost parser, so they cover the whole
// chain of documents rather than each document by itself.
ElementParser& ElementParser::TopLevelParse()
{
    ElementParser* parser = this;
    while (parser->includer_)
        parser = parser->includer_;
    return *parser;
}

// A top-level document is not an include and passes at once. Admission is tested before counting,
// so a document refused for its depth or for including itself does not use up the count.
bool ElementParser::CheckIncludeLimits(const wchar_t* resourceId)
{
    if (!includer_)
        return true;
    return AdmitInclude(*includer_, includeDepth_, document_, resourceId) && CountInclude(resourceId);
}

bool ElementParser::AdmitInclude(
    const ElementParser& includer, int32_t depth, const DocumentIdentity& document, const wchar_t* resourceId)
{
    if (StopAtIncludeLimit())
        return false;
    // The top-level document has depth 0 and its direct includes have 1; depth kMaxIncludeDepth
    // itself is still allowed.
    if (depth > kMaxIncludeDepth) {
        SetErrorFormatted(
            L"Included documents cannot be nested more than %1!d! levels deep ('%2').", kMaxIncludeDepth, resourceId);
        return false;
    }
    if (includer.IsBeingIncluded(document)) {
        SetErrorFormatted(L"The document '%1' includes itself.", resourceId);
        return false;
    }
    return true;
}

bool ElementParser::CountInclude(const wchar_t* resourceId)
{
    ElementParser& top = TopLevelParse();
    // Documents are counted when they are about to load and are not subtracted when they end, so
    // this limits the total, not the number open at one time.
    if (top.includedDocuments_ < kMaxIncludedDocuments) {
        ++top.includedDocuments_;
        return true;
    }
    // The id is stored before the flag is raised, because each later report of the limit puts it
    // into the message.
    if (!top.includeLimitResource_.Assign(resourceId)) {
        SetOutOfMemory();
        return false;
    }
    top.includeLimitReached_ = true;
    ReportIncludeLimit();
    return false;
}

// A Defaults or a binding that loads markup gives up without a word, so the
// documents above the one refused would go on including: every document of
// the parse stops at its next step instead.
bool ElementParser::StopAtIncludeLimit()
{
    if (!TopLevelParse().includeLimitReached_)
        return false;
    ReportIncludeLimit();
    return true;
}

// The count and the id come from the outermost parser, but the error is set in this one, since
// Finish looks at its own parser's error.
void ElementParser::ReportIncludeLimit()
{
    SetErrorFormatted(L"A document cannot include more than %1!d! documents in all ('%2').", kMaxIncludedDocuments,
        TopLevelParse().includeLimitResource_.CStr());
}

void ElementParser::KeepIncludedFailure(const wchar_t* resourceId, const ElementParser& included)
{
    // The first failure is the one the setter met.
    if (!includedFailure_.IsEmpty())
        return;
    // If the message cannot be built it is left empty, and SetProperty then reports the refusal
    // without the cause.
    if (!includedFailure_.Format(
            L"Error in included file '%1' (%2).", resourceId ? resourceId : L"", included.GetErrorText()))
        includedFailure_.Clear();
}

// Apart from the constant, the pointer leads into this parser's own error text, so Include has to
// use it before deleting the nested parser.
const wchar_t* ElementParser::GetErrorText() const
{
    return IsOutOfMemory() ? L"Out of memory." : GetRawErrorText().CStr();
}

// Clears what an earlier parse left and puts the host, if there is one, at the bottom of the
// stack. When it returns false an error is set, and the caller still runs Finish.
bool ElementParser::Begin(Element* host, const wchar_t* resourceId)
{
    ResetParser();
    state_ = kStateBeforeRoot;
    root_ = nullptr;
    host_ = host;
    attachedToHost_.FreeStorage();
    includedFailure_.Clear();
    // An included parser's own counters are not consulted, because TopLevelParse goes past it;
    // they restart with the next top-level parse.
    if (!includer_) {
        includedDocuments_ = 0;
        includeLimitResource_.Clear();
        includeLimitReached_ = false;
    }
    document_.Clear();
    if (resourceId && !IdentifyDocument(resourceId, document_)) {
        SetOutOfMemory();
        return false;
    }
    if (host) {
        // The host counts as the root from the start. If the document's first element does not
        // stand for the host itself, the host's stack entry makes it the parent.
        root_ = host;
        if (!Push(host))
            return false;
    }
    return true;
}

bool ElementParser::LoadAndParse(const wchar_t* resourceId)
{
    ResourceLocation location(resourceId);
    ResourceData data(location, kMarkupResourceType);
    // Failures that concern the id are reported with the id in the message; other codes bring
    // their general text.
    switch (const int32_t status = data.GetError()) {
    case kErrorNone:
        return ParseBytes(data.GetData(), static_cast<size_t>(data.GetSize()));
    case kErrorInvalidResourceId:
        SetErrorFormatted(L"'%1' is not a valid resource identifier.", resourceId);
        return false;
    case kErrorResourceFileMissing:
        SetErrorFormatted(L"The file '%1' does not exist.", resourceId);
        return false;
    case kErrorResourceMissing:
        SetErrorFormatted(L"The resource '%1' could not be loaded.", resourceId);
        return false;
    default:
        ReportCodeText(status);
        return false;
    }
}

// Ends the parse in both outcomes: it settles who owns the elements, clears the working state and
// returns the root or null.
Element* ElementParser::Finish()
{
    Element* result = root_;
    if (HasError()) {
        // The host belongs to the caller, so just the additions of this parse are taken off it;
        // without a host the new tree is deleted from its root. RemoveFromHost must run before the
        // reset below, which would delete the older tooltip that it gives back.
        if (host_)
            RemoveFromHost();
        else
            delete root_;
        result = nullptr;
    }
    // After a successful parse the host's older tooltip stays replaced.
    hostsOlderToolTip_.reset();
    // Deleting an entry leaves its element alone; the elements belong to the tree, which may be
    // about to be returned.
    for (int32_t i = 0; i < stack_.GetCount(); ++i)
        delete static_cast<ElementStackEntry*>(stack_.At(i));
    stack_.FreeStorage();
    attachedToHost_.FreeStorage();
    state_ = kStateBeforeRoot;
    root_ = nullptr;
    host_ = nullptr;
    return result;
}

// The host's own older children, and whatever it was before, stay.
void ElementParser::RemoveFromHost()
{
    // Goes from the newest addition to the oldest.
    for (int32_t i = attachedToHost_.GetCount() - 1; i >= 0; --i) {
        auto* element = static_cast<Element*>(attachedToHost_.At(i));
        const int32_t index = host_->IndexOfChild(element);
        // An addition is found either among the children or as the host's tooltip; one that is in
        // neither place is passed over.
        if (index >= 0) {
            delete host_->RemoveChild(index);
        } else if (host_->GetToolTip() == element) {
            host_->SetToolTip(nullptr);
        }
    }
    // release hands the ownership to the host, so that the reset in Finish finds nothing to
    // delete.
    if (hostsOlderToolTip_)
        host_->SetToolTip(hostsOlderToolTip_.release());
}

// Null when no element is open: before the root of a document without a host, or after the last
// entry has been closed.
ElementStackEntry* ElementParser::Top() const
{
    const int32_t count = stack_.GetCount();
    return count > 0 ? static_cast<ElementStackEntry*>(stack_.At(count - 1)) : nullptr;
}

Element* ElementParser::CurrentElement() const
{
    const ElementStackEntry* top = Top();
    return top ? top->element : nullptr;
}

bool ElementParser::Push(Element* element)
{
    auto* entry = new (std::nothrow) ElementStackEntry {element, WideString(), 0};
    // Covers both failures, since deleting a null entry does nothing. The element is not deleted
    // here: it already belongs to its parent, the root pointer or the caller.
    if (!entry || !stack_.Append(entry)) {
        delete entry;
        SetOutOfMemory();
        return false;
    }
    return true;
}

// Lack of memory is kept as a condition of its own rather than a text, so that Include can pass it
// on as such.
void ElementParser::ReportCodeText(int32_t code)
{
    if (code == kErrorOutOfMemory)
        SetOutOfMemory();
    else
        SetError(GetErrorMessage(code));
}

// Gives an element the text collected since its last child or its start tag. It runs before each
// ordinary child and at the end tag, so text on both sides of a child arrives as separate pieces.
void ElementParser::DeliverText(ElementStackEntry& entry)
{
    // White space at the end of ordinary text is layout and goes; white space written as a glyph
    // is wanted and stays.
    if (!entry.endsWithGlyph)
        TrimMarkupSpaceRight(entry.text);
    entry.endsWithGlyph = 0;
    if (entry.text.IsEmpty())
        return;
    // Moved into a local, so that the entry can start collecting the next piece.
    WideString text;
    entry.text.MoveTo(text);
    SetText(entry.element, text.CStr());
}

void ElementParser::StartElement(const wchar_t* name, const wchar_t** attributes)
{
    if (StopAtIncludeLimit())
        return;
    // Glyphs, resources and expression properties have no stack entry of their own, so a child
    // inside one would end up in the surrounding element; it is refused instead.
    switch (state_) {
    case kStateInGlyph:
        SetError(L"Glyph elements cannot have children.");
        return;
    case kStateInResource:
        SetError(L"Resource elements cannot have children.");
        return;
    case kStateInExpressionProperty:
        SetError(L"Property elements cannot have children.");
        return;
    default:
        break;
    }
    // The short prefix leads here in every version, and CreateResource decides whether the version
    // allows it. Names that match no special kind are taken as element types.
    if (StrStartsWith(name, kShortResourcePrefix) || StrStartsWith(name, kResourcesNamespace)) {
        StartResource(name, attributes);
    } else if (StrStartsWith(name, kExpressionsNamespace)) {
        StartExpressionProperty(name, attributes);
    } else if (const wchar_t* glyphText = FindMarkupGlyph(name)) {
        StartGlyph(name, glyphText, attributes);
    } else {
        StartOrdinaryElement(name, attributes);
    }
}

void ElementParser::StartResource(const wchar_t* name, const wchar_t** attributes)
{
    if (state_ == kStateBeforeRoot) {
        SetErrorFormatted(L"'%1' cannot be the root element.", name);
        return;
    }
    ElementResource* resource = CreateResource(name, attributes);
    if (!resource)
        return;
    // Set before the resource is added, so that content is refused and the matching end tag does
    // not pop the surrounding element.
    state_ = kStateInResource;
    Element* current = CurrentElement();
    if (!current) {
        delete resource;
        return;
    }
    // The element owns the resource after success; after a failure it still has to be deleted
    // here.
    if (!current->AddResource(resource)) {
        delete resource;
        SetOutOfMemory();
    }
}

// Returns a complete resource that the caller owns, or null with the error set. The resource is
// deleted on each path that refuses it after creation.
ElementResource* ElementParser::CreateResource(const wchar_t* name, const wchar_t** attributes)
{
    // Holds the part after the prefix, so Resource.String gives String. It stays null for the
    // short form when the version is not 0, which makes the name an unknown type.
    const wchar_t* kindName = nullptr;
    if (StrStartsWith(name, kResourcesNamespace))
        kindName = name + StrLength(kResourcesNamespace);
    else if (GetVersion() == 0 && StrStartsWith(name, kShortResourcePrefix))
        kindName = name + StrLength(kShortResourcePrefix);
    if (!kindName || !IsKnownResourceKind(kindName)) {
        SetErrorFormatted(L"Unknown element type '%1'.", name);
        return nullptr;
    }
    ElementResource* resource = NewResource(kindName);
    if (!resource) {
        SetOutOfMemory();
        return nullptr;
    }
    // The array holds names and values in turn and ends with a null name, hence the step of 2.
    for (const wchar_t** attribute = attributes; attribute && attribute[0]; attribute += 2) {
        const int32_t code = resource->SetProperty(attribute[0], attribute[1]);
        if (code == kErrorNone)
            continue;
        if (code == kErrorInvalidValue)
            SetErrorFormatted(L"'%1' is not a valid value for the '%2' property.", attribute[1], attribute[0]);
        else
            ReportCodeText(code);
        delete resource;
        return nullptr;
    }
    // Checked after the loop because Id may stand anywhere among the attributes.
    if (resource->GetId().IsEmpty()) {
        SetErrorFormatted(L"Resource '%1' must specify the Id property.", name);
        delete resource;
        return nullptr;
    }
    return resource;
}

// Nothing is added to the tree for this element: its attributes are gathered in a local object,
// checked, and then applied to the element that surrounds it.
void ElementParser::StartExpressionProperty(const wchar_t* name, const wchar_t** attributes)
{
    if (!StrEquals(name, kExpressionPropertyName)) {
        SetErrorFormatted(L"Unknown element type '%1'.", name);
        return;
    }
    ExpressionProperty property;
    for (const wchar_t** attribute = attributes; attribute && attribute[0]; attribute += 2) {
        const int32_t code = property.SetProperty(attribute[0], attribute[1]);
        if (code != kErrorNone) {
            ReportCodeText(code);
            return;
        }
    }
    // Checked after all attributes have been read, so the order of Name and the value does not
    // matter.
    if (!IsExpressionIdentifier(property.GetName())) {
        SetError(L"Property must specify a valid property name for the Name property.");
        return;
    }
    if (property.GetKind() == ExpressionProperty::Kind::None) {
        SetError(L"Property must specify one of the StringValue, NumberValue, or BooleanValue properties.");
        return;
    }
    if (state_ == kStateBeforeRoot) {
        SetError(L"urn:schemas:kestnetworks-com:tesk:expressions:Property cannot be the root element.");
        return;
    }
    // Set before the property is applied, so that the end tag closes this state and not the
    // surrounding element.
    state_ = kStateInExpressionProperty;
    Element* current = CurrentElement();
    if (!current)
        return;
    const int32_t code = property.ApplyTo(*current);
    if (code != kErrorNone)
        ReportCodeText(code);
}

// A glyph element becomes characters in the pending text of the surrounding element, so it has
// neither an object nor a stack entry.
void ElementParser::StartGlyph(const wchar_t* name, const wchar_t* glyphText, const wchar_t** attributes)
{
    if (state_ == kStateBeforeRoot) {
        SetErrorFormatted(L"Glyph element '%1' cannot be the root element.", name);
        return;
    }
    state_ = kStateInGlyph;
    if (attributes && attributes[0]) {
        SetErrorFormatted(L"Glyph element '%1' does not have any properties.", name);
        return;
    }
    ElementStackEntry* top = Top();
    if (!top)
        return;
    // The append is told whether the text already ends with a glyph. The flag set afterwards keeps
    // DeliverText from trimming this glyph if it is white space.
    if (!AppendMarkupGlyph(top->text, top->endsWithGlyph != 0, glyphText)) {
        SetOutOfMemory();
        return;
    }
    top->endsWithGlyph = 1;
}

void ElementParser::StartOrdinaryElement(const wchar_t* name, const wchar_t** attributes)
{
    // Read before the state changes, because this is the one sign that the element is the
    // document's first.
    const bool isRoot = state_ == kStateBeforeRoot;
    state_ = kStateInElement;
    // The parent gets the text that precedes the child before the child itself, which keeps the
    // document's order.
    if (ElementStackEntry* top = Top()) {
        DeliverText(*top);
        if (HasError())
            return;
    }
    // Open elements of the including documents count too: with a base of 13 and 2 entries here, 15
    // are open, and a further one may start if 15 is below the limit.
    if (baseNesting_ + stack_.GetCount() >= kMaxElementNesting) {
        SetErrorFormatted(L"Elements cannot be nested more than %1!d! levels deep.", kMaxElementNesting);
        return;
    }
    // Refused here, so a dot found below has at least one character of type name in front of it.
    if (name[0] == L'.') {
        SetError(L"No element name specified.");
        return;
    }
    // The first dot ends the type name: Button.Big.Red is a Button with the defaults text Big.Red.
    // Without a dot, -1 takes the whole name.
    const int32_t dot = StrFindChar(name, L'.');
    WideString typeName;
    if (!typeName.Assign(name, dot >= 0 ? dot : -1)) {
        SetOutOfMemory();
        return;
    }
    const wchar_t* defaultsText = dot >= 0 ? name + dot + 1 : nullptr;

    Element* element = nullptr;
    bool created = false;
    // A root that names a window type the host already has describes the host itself. Nothing is
    // created then, the entry pushed by Begin serves for it, and defaults and attributes are set
    // on the host. Any other root becomes a new element, below the host if there is one.
    if (isRoot && host_ && IsWindowElementType(typeName.CStr()) &&
        host_->QueryType(GetElementTypeId(typeName.CStr())) != nullptr) {
        element = host_;
    } else {
        element = CreateElement(typeName.CStr());
        if (!element) {
            // CreateElement may have reported lack of memory already, and that error must not be
            // replaced by an unknown type.
            if (!HasError())
                SetErrorFormatted(L"Unknown element type '%1'.", typeName.CStr());
            return;
        }
        created = true;
    }

    if (created) {
        Element* parent = CurrentElement();
        if (!parent) {
            // A root without a host: the parse owns it from here on.
            root_ = element;
        } else if (!AddChild(parent, element)) {
            // Not attached, so nobody else owns it.
            delete element;
            return;
        }
        // Once owned by its parent or as the root, a failed push must not
        // delete it a second time.
        if (!Push(element))
            return;
    }
    // Defaults go before the attributes, so that a value written on the element itself is set
    // last.
    if (dot >= 0) {
        ApplyDefaults(element, defaultsText);
        if (HasError())
            return;
    }
    // The element is in the tree and on top of the stack by now. JoinInnermostParse relies on this
    // when one of the setters loads another document.
    SetAttributes(element, attributes);
}

void ElementParser::SetAttributes(Element* element, const wchar_t** attributes)
{
    // Attributes are set in document order, and the first error ends the loop with the earlier
    // ones already applied.
    for (const wchar_t** attribute = attributes; attribute && attribute[0] && !HasError(); attribute += 2) {
        const wchar_t* name = attribute[0];
        const wchar_t* value = attribute[1];
        if (StrStartsWith(name, kAnnotationsNamespace)) {
            const wchar_t* local = name + StrLength(kAnnotationsNamespace);
            if (StrEquals(local, L"Note")) {
                Annotation(element, L"", value);
            } else if (StrStartsWith(local, L"Note.")) {
                // Note. has five characters, so local + 5 is the target: Note.Width gives Width,
                // and a null at that place means that no name follows.
                if (local[5] == 0)
                    SetError(L"Missing target property name after '.' in annotation note.");
                else
                    Annotation(element, local + 5, value);
            } else {
                SetErrorFormatted(L"Unknown annotation property '%1'.", local);
            }
        } else if (value[0] == L'~' && value[1] != L'~') {
            // One leading tilde marks a binding: ~width binds the expression width. A lone tilde
            // comes here as well, with an empty expression.
            BindProperty(element, name, value + 1);
        } else if (value[0] == L'~') {
            // A doubled tilde stands for a literal one: ~~width sets the plain value ~width.
            SetProperty(element, name, value + 1);
        } else {
            SetProperty(element, name, value);
        }
    }
}

void ElementParser::EndElement(const wchar_t*)
{
    if (StopAtIncludeLimit())
        return;
    // These elements pushed no entry, so their end tag just returns to the surrounding element.
    if (state_ == kStateInGlyph || state_ == kStateInResource || state_ == kStateInExpressionProperty) {
        state_ = kStateInElement;
        return;
    }
    ElementStackEntry* top = Top();
    if (!top)
        return;
    // The last text is delivered before the element is told that it is complete. The entry is
    // popped after that call, so the element is still the current one while it runs.
    DeliverText(*top);
    if (HasError())
        return;
    top->element->OnLoadedFromMarkup();
    delete static_cast<ElementStackEntry*>(stack_.RemoveAt(stack_.GetCount() - 1));
}

// Collects text for the innermost open element; DeliverText passes it on later.
void ElementParser::CharacterData(const wchar_t* characters, int32_t count)
{
    if (StopAtIncludeLimit())
        return;
    // There is no exception for white space: characters that arrive in one of these three states
    // are an error whatever they are.
    switch (state_) {
    case kStateInGlyph:
        SetError(L"Glyph elements cannot contain text.");
        return;
    case kStateInResource:
        SetError(L"Resource elements cannot contain text.");
        return;
    case kStateInExpressionProperty:
        SetError(L"Property elements cannot contain text.");
        return;
    default:
        break;
    }
    ElementStackEntry* top = Top();
    if (!top)
        return;
    bool appended = false;
    // Text may come in several calls, so it is folded onto what the entry already holds instead of
    // being treated as a piece by itself.
    if (!FoldMarkupText(top->text, characters, count, appended)) {
        SetOutOfMemory();
        return;
    }
    // White space that folded away leaves a glyph's white space at the end,
    // and that survives the trimming.
    if (appended)
        top->endsWithGlyph = 0;
}

void ElementParser::ProcessingInstruction(const wchar_t* target, const PointerArray& attributes)
{
    if (StopAtIncludeLimit())
        return;
    // The current element is null before the root of a document without a host. With a host it is
    // the host, so an include may then stand before the root.
    HandleTeskPI(CurrentElement(), target, attributes);
}

// Null without an error means that the type is unknown; the caller reports it.
Element* ElementParser::CreateElement(const wchar_t* typeName)
{
    // The hook is asked before the registry, so it can put its own element in place of a
    // registered type; null lets the normal lookup go on.
    if (creationHook_) {
        if (Element* element = creationHook_->CreateElement(typeName))
            return element;
    }
    if (ElementFactory factory = GetElementFactory(typeName)) {
        Element* element = factory();
        if (!element)
            SetOutOfMemory();
        return element;
    }
    // Reached for names without a factory. A factory that fails is a lack of memory and does not
    // come here.
    if (errorHook_)
        return errorHook_->CreateUnknownElement(typeName);
    return nullptr;
}

// Applies the names between the dots from left to right: for Big.Red first Big, then Red.
void ElementParser::ApplyDefaults(Element* element, const wchar_t* defaultsText)
{
    const wchar_t* segment = defaultsText;
    for (;;) {
        const int32_t dot = StrFindChar(segment, L'.');
        const int32_t length = dot >= 0 ? dot : StrLength(segment);
        // Big..Red fails at the empty part before a further dot, and Big. at the empty part at the
        // end. In both cases Big has already been applied.
        if (length == 0) {
            SetError(dot >= 0 ? L"Missing defaults specifier between '.' characters."
                              : L"Missing defaults specifier after '.' character.");
            return;
        }
        WideString name;
        if (!name.Assign(segment, length)) {
            SetOutOfMemory();
            return;
        }
        WideString reason;
        const int32_t code = element->ApplyDefaults(name.CStr(), element, &reason);
        if (code != kErrorNone) {
            // The element's own reason is more precise and wins over the general text, except for
            // lack of memory, which must stay recognizable.
            if (code == kErrorOutOfMemory || reason.IsEmpty())
                ReportCodeText(code);
            else
                SetError(reason.CStr());
            return;
        }
        if (dot < 0)
            return;
        segment += dot + 1;
    }
}

void ElementParser::SetProperty(Element* element, const wchar_t* name, const wchar_t* value)
{
    // A document that the setter loads, and that fails, is why it refuses:
    // its error goes with the refusal, as an included file's does.
    includedFailure_.Clear();
    int32_t code = element->SetProperty(name, value);
    // The hook's answer replaces the code, so it can accept the refused value by returning
    // kErrorNone or change the kind of error.
    if (code != kErrorNone && errorHook_)
        code = errorHook_->OnPropertyError(element, name, value, code);
    if (code == kErrorNone)
        return;
    if (code == kErrorOutOfMemory) {
        SetOutOfMemory();
        return;
    }
    WideString refusal;
    bool made = code == kErrorInvalidValue
        ? refusal.Format(L"'%1' is not a valid value for the '%2' property.", value, name)
        : refusal.Assign(GetErrorMessage(code));
    // The refusal comes first and the failed document's error follows it, so the message names the
    // property as well as the cause.
    if (made && !includedFailure_.IsEmpty())
        made = refusal.Append(L" ") && refusal.Append(includedFailure_);
    if (!made) {
        SetOutOfMemory();
        return;
    }
    SetError(refusal.CStr());
}

// The message from SetBinding is used for an invalid expression; other codes bring their own text.
// Unlike a refused value or text, a refused binding is not shown to errorHook_.
void ElementParser::BindProperty(Element* element, const wchar_t* name, const wchar_t* expression)
{
    WideString message;
    const int32_t code = element->SetBinding(name, expression, element, &message);
    if (code == kErrorNone)
        return;
    if (code == kErrorInvalidValue)
        SetErrorFormatted(L"Invalid binding expression for the '%1' property (%2).", name, message.CStr());
    else
        ReportCodeText(code);
}

void ElementParser::SetText(Element* element, const wchar_t* text)
{
    int32_t code = element->AddText(text);
    // As with properties, the hook may turn the refusal into success or into another code.
    if (code != kErrorNone && errorHook_)
        code = errorHook_->OnTextError(element, text, code);
    if (code != kErrorNone)
        ReportCodeText(code);
}

// On success the child belongs to the parent. On failure the error is set and the caller still
// owns the child and deletes it.
bool ElementParser::AddChild(Element* parent, Element* child)
{
    const bool toHost = parent == host_;
    // Only direct additions to the host are recorded, since deeper elements go with their
    // ancestors. Recording comes before attaching, so that lack of memory cannot leave an addition
    // that RemoveFromHost does not know of.
    if (toHost && !attachedToHost_.Append(child)) {
        SetOutOfMemory();
        return false;
    }
    // A tooltip takes the parent's tooltip place instead of joining its children.
    if (ToolTip* toolTip = child->AsToolTip()) {
        if (toHost && parent->GetToolTip()) {
            // A tooltip this parse gave is deleted when replaced, so it is
            // forgotten; the host's older one is kept aside, so that a failed
            // parse can give it back.
            ToolTip* replaced = parent->GetToolTip();
            if (!attachedToHost_.Remove(replaced) && !hostsOlderToolTip_)
                hostsOlderToolTip_.reset(parent->ReleaseToolTip());
        }
        parent->SetToolTip(toolTip);
        return true;
    }
    const int32_t code = parent->AddChild(child);
    if (code == kErrorNone)
        return true;
    // The caller is about to delete the child, so its pointer must not stay in the list that
    // RemoveFromHost walks.
    if (toHost)
        attachedToHost_.Remove(child);
    SetErrorFormatted(L"Could not add the '%1' element as a child of the '%2' element (%3).", child->GetTypeName(),
        parent->GetTypeName(), GetErrorMessage(code));
    return false;
}

void ElementParser::HandleTeskPI(Element* current, const wchar_t* target, const PointerArray& attributes)
{
    // Instructions with another target are ignored without an error.
    if (!StrEquals(target, L"Tesk-Include"))
        return;
    // Each ResourceId attribute includes its document at once, so several in one instruction are
    // loaded in order until one fails.
    for (int32_t i = 0; i < attributes.GetCount() && !HasError(); ++i) {
        const auto* pair = static_cast<const StringPair*>(attributes.At(i));
        if (!StrEquals(pair->name.CStr(), L"ResourceId")) {
            SetErrorFormatted(L"Unknown attribute '%1' on 'Tesk-Include' processing instruction.", pair->name.CStr());
            return;
        }
        if (!current) {
            SetError(L"The 'Tesk-Include' processing-instruction must appear inside an element.");
            return;
        }
        Include(current, pair->value.CStr());
    }
}

// Parses another document with the current element as its host, so that its content appears where
// the instruction stands.
void ElementParser::Include(Element* current, const wchar_t* resourceId)
{
    DocumentIdentity document;
    if (!IdentifyDocument(resourceId, document)) {
        SetOutOfMemory();
        return;
    }
    // Checked before a nested parser is made, so a refusal is reported by this document without
    // the included-file wording. The nested Parse checks again and counts the document.
    if (!AdmitInclude(*this, includeDepth_ + 1, document, resourceId))
        return;
    auto* nested = new (std::nothrow) ElementParser;
    if (!nested) {
        SetOutOfMemory();
        return;
    }
    nested->creationHook_ = creationHook_;
    nested->errorHook_ = errorHook_;
    // With the link set beforehand, JoinInnermostParse leaves the nested parser alone: the depth
    // and nesting given here hold, and a failure is reported below.
    nested->includer_ = this;
    // HandleTeskPI has ruled out a null current element, so the stack has at least one entry and
    // the subtraction below cannot go under baseNesting_.
    nested->includeDepth_ = includeDepth_ + 1;
    // The included root goes below the current element, which is the top
    // of this document's stack.
    nested->baseNesting_ = baseNesting_ + stack_.GetCount() - 1;
    if (!nested->Parse(resourceId, current)) {
        // Lack of memory is passed on unchanged; other errors are wrapped once for each level of
        // inclusion, which shows the path to the failing document.
        if (nested->IsOutOfMemory())
            SetOutOfMemory();
        else
            SetErrorFormatted(L"Error in included file '%1' (%2).", resourceId, nested->GetErrorText());
    }
    delete nested;
}

// Walks from this parser up to the outermost one, so it finds A including A as well as A including
// B including A. The same document included twice side by side is allowed, because the first one
// is no longer in the chain.
bool ElementParser::IsBeingIncluded(const DocumentIdentity& document) const
{
    for (const ElementParser* parser = this; parser; parser = parser->includer_) {
        // A parse from a buffer has no identity and is skipped.
        if (!parser->document_.nameOrPath.IsEmpty() && parser->document_.Matches(document))
            return true;
    }
    return false;
}

// Notes have no effect on the element; SetAttributes has checked the form of their names before
// calling this.
void ElementParser::Annotation(Element*, const wchar_t*, const wchar_t*) {}

}  // namespace tesk
