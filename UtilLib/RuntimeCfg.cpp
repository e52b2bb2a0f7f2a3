/*
 * Loads the process's switches and configuration strings from config.xml and keeps them in a
 * singleton. GetRuntimeCfg starts the load on demand; a fresh RuntimeCfg reads the file and Apply
 * then moves its contents into the live one, so a half-read file never shows. While reading, the
 * XML reader follows the field maps and calls back into Diagnostics, which gathers each element in
 * a record and, at its end, tests the conditions and adds the switch. Conditions see only switches
 * accepted earlier, so the order of elements in the file matters.
 */
#include "UtilLib/RuntimeCfg.h"

#include "UtilLib/ConfigCondition.h"
#include "UtilLib/ExceptionBoundary.h"
#include "UtilLib/HostProcess.h"
#include "UtilLib/InitOrder.h"
#include "UtilLib/SpecialFolder.h"
#include "UtilLib/TraceMessage.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "UtilLib/XmlSerializer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <memory>
#include <vector>

namespace utillib {

HRESULT (*g_configFolderHook)(int* folderKind) = nullptr;

// One switch element of config.xml while it is read.
struct SwitchElementRecord {
    wchar_t name[kSwitchTextChars];
    std::wstring ifText;
    std::wstring unlessText;
    SwitchValue value;
};

namespace {
// Turns a name into its position in `names`: "warning" among the trace levels gives 2. The lengths
// must be equal, so "warn" does not match, and `text` needs no terminator. On false, *value is
// left as it was.
bool TranslateName(
    int direction, int32_t* value, const wchar_t* text, size_t length, const wchar_t* const* names, int32_t count)
{
    if (direction != 1 || !value)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (std::wcslen(names[i]) == length && _wcsnicmp(names[i], text, length) == 0) {
            *value = i;
            return true;
        }
    }
    return false;
}

bool TraceLevelConverter(int direction, int32_t* value, const wchar_t* text, size_t length)
{
    // The order is the numeric level, off 0 to verbose 4, and the count passed below must follow
    // the array.
    static const wchar_t* const kLevels[] = {L"off", L"error", L"warning", L"info", L"verbose"};
    return TranslateName(direction, value, text, length, kLevels, 5);
}

bool OnOffConverter(int direction, int32_t* value, const wchar_t* text, size_t length)
{
    static const wchar_t* const kStates[] = {L"off", L"on"};
    return TranslateName(direction, value, text, length, kStates, 2);
}

constexpr size_t kNameOffset = offsetof(SwitchElementRecord, name);
constexpr size_t kIfOffset = offsetof(SwitchElementRecord, ifText);
constexpr size_t kUnlessOffset = offsetof(SwitchElementRecord, unlessText);
// The number and text lie in the nested SwitchValue, so their offset from the record is the sum of
// two offsets.
constexpr size_t kValueOffset = offsetof(SwitchElementRecord, value) + offsetof(SwitchValue, value);
constexpr size_t kTextOffset = offsetof(SwitchElementRecord, value) + offsetof(SwitchValue, text);
constexpr size_t kNameBytes = sizeof(SwitchElementRecord::name);

// The attributes shared by all switch elements; each map below adds the one attribute that carries
// its value.
#define SWITCH_COMMON_ROWS                                                                                             \
    XmlRow(XmlText, L"name", kNameOffset, kNameBytes), XmlRow(XmlString, L"if", kIfOffset, sizeof(std::wstring)),      \
        XmlRow(XmlString, L"unless", kUnlessOffset, sizeof(std::wstring))

const XmlFieldMapEntry kNoRows[] = {XmlMapEnd()};
const XmlFieldMapEntry kSwitchRows[] = {SWITCH_COMMON_ROWS, XmlRow(XmlSigned, L"value", kValueOffset, 4), XmlMapEnd()};
const XmlFieldMapEntry kTraceSwitchRows[] = {SWITCH_COMMON_ROWS,
    XmlRow(XmlNamedValue, L"level", kValueOffset, 4, XmlRowTypeData(&TraceLevelConverter)), XmlMapEnd()};
const XmlFieldMapEntry kBoolSwitchRows[] = {
    SWITCH_COMMON_ROWS, XmlRow(XmlNamedValue, L"state", kValueOffset, 4, XmlRowTypeData(&OnOffConverter)), XmlMapEnd()};
const XmlFieldMapEntry kConfigStringRows[] = {
    SWITCH_COMMON_ROWS, XmlRow(XmlText, L"value", kTextOffset, sizeof(SwitchValue::text)), XmlMapEnd()};
#undef SWITCH_COMMON_ROWS

// Ties an element, within its parent collection, to the switch kind it creates and the map that
// reads it. A new element type needs a row in the table below, since both reader callbacks search
// it.
struct SwitchElementKind {
    const wchar_t* collection;
    const wchar_t* element;
    SwitchKind kind;
    XmlMapNode node;
};
const SwitchElementKind kSwitchElements[] = {
    {L"switches", L"switch", SwitchKindInt, {L"switch", kSwitchRows, kNoRows}},
    {L"switches", L"trace_switch", SwitchKindTrace, {L"trace_switch", kTraceSwitchRows, kNoRows}},
    {L"switches", L"bool_switch", SwitchKindBool, {L"bool_switch", kBoolSwitchRows, kNoRows}},
    {L"configstrings", L"configstring", SwitchKindString, {L"configstring", kConfigStringRows, kNoRows}},
};

bool IsSwitchElementName(const wchar_t* name)
{
    return name && std::any_of(std::begin(kSwitchElements), std::end(kSwitchElements), [&](const SwitchElementKind& k) {
        return std::wcscmp(k.element, name) == 0;
    });
}

// A configuration string's number: 0x7FFFFFFF when no number could be read
// (0 without reaching the end of the text) or the reading overflows.
int32_t ConfigStringNumber(const wchar_t* text)
{
    wchar_t* end = nullptr;
    errno = 0;
    long v = std::wcstol(text, &end, 10);
    // "3000000000" overflows a 32-bit long and sets ERANGE; the range tests cover a wider long.
    // errno is cleared beforehand because wcstol does not reset it on success.
    if (errno == ERANGE || v > INT32_MAX || v < INT32_MIN)
        return 0x7FFFFFFF;
    // "abc" and "0x10" both yield 0 with text left over and count as unreadable. "12abc" gives 12,
    // and an empty text gives 0 because the end is already reached.
    if (v == 0 && end && *end != L'\0')
        return 0x7FFFFFFF;
    return static_cast<int32_t>(v);
}

// Resolves a name inside a condition through the index given as context. A string switch is
// offered as text, without its number; any other as its number. *used receives the length of the
// name found.
bool LookupSwitch(void* context, const wchar_t* text, size_t available, ConditionOperand* out, size_t* used)
{
    const SwitchMap::value_type* entry = static_cast<const SwitchNameIndex*>(context)->Find(text, available);
    if (!entry)
        return false;
    if (entry->second.kind == SwitchKindString) {
        out->kind = ConditionString;
        out->text = entry->second.text;
        out->value = 0;
    } else {
        out->kind = ConditionNumber;
        out->text.clear();
        out->value = entry->second.value;
    }
    *used = entry->first.size();
    return true;
}

// The offset is measured from the IOvXmlSerialize part of the object, not from its start, since
// that is the pointer ReadFile gives the reader.
template <class Member, class Object>
int32_t OffsetOfMember(Object* object, Member* member)
{
    return static_cast<int32_t>(
        reinterpret_cast<const char*>(member) - reinterpret_cast<const char*>(static_cast<IOvXmlSerialize*>(object)));
}

// The host's overrides run on every newly loaded configuration.
HRESULT ApplyHostConfigOverrides(RuntimeCfg* current, RuntimeCfg* next)
{
    return g_utilLibHostHooks.ApplyConfigOverrides ? g_utilLibHostHooks.ApplyConfigOverrides(current, next) : S_OK;
}

// Between trace records, code sees the debugger alone as the output.
void OnConfigurationApplied()
{
    SetTraceOutputMask(TraceOutputDebugger);
}

// The folder of a special folder kind, with its trailing backslash; empty
// when it cannot be resolved.
std::wstring ConfigFolder(int kind)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(GetSpecialFolder(kind, path, false)))
        return std::wstring();
    return path;
}

bool ProcessLoadsNoConfig()
{
    return IsConfigSkippedHost(nullptr);
}

}  // namespace

// ---- Diagnostics ----

Diagnostics::Diagnostics() = default;
Diagnostics::~Diagnostics() = default;

// The map is static and shared by all instances. Its offsets need a real object to be measured,
// but are the same for every Diagnostics, so the first caller's serve for all.
const XmlMapChain* Diagnostics::GetMap(bool alternate, const XmlMapChain* parent)
{
    static XmlFieldMapEntry children[3];
    static XmlMapNode node = {L"diagnostics", kNoRows, children};
    static bool complete = false;
    struct Ctx {
        Diagnostics* self;
    } ctx {this};
    CompleteMapOnce(
        complete,
        [](void* c) {
            Diagnostics* self = static_cast<Ctx*>(c)->self;
            int32_t offset = OffsetOfMember(self, &self->switches_);
            // Both collections lead to the same map, so switches and configuration strings share
            // one set of names, and a name used in both keeps whichever came first.
            children[0] = XmlRow(XmlCollection, L"switches", offset, sizeof(SwitchMap));
            children[1] = XmlRow(XmlCollection, L"configstrings", offset, sizeof(SwitchMap));
            children[2] = XmlMapEnd();
        },
        &ctx);
    return ChainFor(alternate, parent, &node);
}

// Called for a child of a collection: picks the table row by parent and element name and directs
// the reader into a new record. An element that matches no row is passed over with S_OK.
HRESULT Diagnostics::OnChildElement(const XmlCallbackContext& context, void* /*collection*/)
{
    if (!context.reader || !context.elementName || !context.ownerElementName)
        return S_OK;
    for (const SwitchElementKind& k : kSwitchElements) {
        if (std::wcscmp(k.collection, context.ownerElementName) != 0 ||
            std::wcscmp(k.element, context.elementName) != 0)
            continue;
        std::unique_ptr<SwitchElementRecord> record = TakeRecord(k.kind);
        SwitchElementRecord* raw = record.get();
        auto& pending = pending_;
        // The record is owned by pending_ before the reader gets its raw address, because the
        // reader writes into it until OnElement takes it out. Growth of the vector moves only the
        // owning pointers, so the address stays valid.
        pending.push_back(std::move(record));
        HRESULT hr = context.reader->PushStructure(&k.node, context.elementName, raw);
        // The reader did not take the structure, so no end will be reported for it; the record
        // just added is dropped.
        if (FAILED(hr))
            pending.pop_back();
        return hr;
    }
    return S_OK;
}

// Finishes a record started by OnChildElement. Records are matched by address, since nested or
// repeated elements may carry the same name.
HRESULT Diagnostics::OnElement(const XmlCallbackContext& context, XmlElementPhase phase, void* field, void**, bool*)
{
    if (phase == XmlPhaseBefore || !IsSwitchElementName(context.elementName))
        return S_OK;
    auto& pending = pending_;
    auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.get() == field; });
    if (it == pending.end())
        return S_OK;
    std::unique_ptr<SwitchElementRecord> record = std::move(*it);
    pending.erase(it);
    // Only a regular end adds the switch; any other phase past XmlPhaseBefore recycles the record
    // without using it.
    if (phase == XmlPhaseEnded)
        AddSwitchElement(*record);
    spare_.push_back(std::move(record));
    return S_OK;
}

void Diagnostics::AddSwitchElement(SwitchElementRecord& record)
{
    record.name[kSwitchTextChars - 1] = L'\0';
    if (record.name[0] == L'\0')
        return;
    // An absent or failing "if" counts as true and an absent or failing "unless" as false, so an
    // element with a broken condition is still taken.
    if (!EvaluateCondition(record.ifText.c_str(), true) || EvaluateCondition(record.unlessText.c_str(), false))
        return;
    SwitchValue& v = record.value;
    v.text[kSwitchTextChars - 1] = L'\0';
    // A string keeps its text and gets a number derived from it; the other kinds start from the
    // number that was read.
    if (v.kind == SwitchKindString)
        v.value = ConfigStringNumber(v.text);
    else
        SetSwitchNumber(v, v.value);
    AddSwitch(record.name, v);  // the first applicable element wins
}

// Records are reused: a file holds thousands of elements, and a reused record
// keeps the room its condition texts took.
std::unique_ptr<SwitchElementRecord> Diagnostics::TakeRecord(SwitchKind kind)
{
    std::unique_ptr<SwitchElementRecord> record;
    if (spare_.empty()) {
        record = std::make_unique<SwitchElementRecord>();
    } else {
        record = std::move(spare_.back());
        spare_.pop_back();
        // Everything is reset, or an attribute missing from this element would keep the value of
        // an earlier one.
        std::fill(std::begin(record->name), std::end(record->name), L'\0');
        record->ifText.clear();
        record->unlessText.clear();
        record->value = SwitchValue {};
    }
    record->value.kind = kind;
    return record;
}

bool Diagnostics::EvaluateCondition(const wchar_t* text, bool defaultValue) const
{
    if (!text || !*text)
        return defaultValue;
    ConditionOperand result;
    // The const_cast only satisfies the callback's void* context; LookupSwitch turns it back to
    // const and just reads.
    if (EvaluateConditionExpression(text, &result, &LookupSwitch, const_cast<SwitchNameIndex*>(&index_)) != ConditionOk)
        return defaultValue;
    // A string result is false even when it is not empty; a number is true when nonzero.
    return result.kind != ConditionString && result.value != 0;
}

std::pair<SwitchMap::iterator, bool> Diagnostics::AddSwitch(const wchar_t* name, const SwitchValue& value)
{
    // A key made once moves into the new node.
    auto added = switches_.try_emplace(std::wstring(name), value);
    // Only a new entry is indexed; for a known name the existing value stays and the index already
    // has it.
    if (added.second)
        index_.Add(*added.first);
    return added;
}

void Diagnostics::ReplaceSwitches(Diagnostics& source)
{
    // Map and index are swapped together because the index refers to the map's entries. Swapping
    // keeps the entries at their addresses, so the index stays valid.
    switches_.swap(source.switches_);
    index_.Swap(source.index_);
    // Applying normally meets an empty map; one that is not may be named by
    // handles, whose entries must outlive `source`.
    if (!source.switches_.empty())
        replaced_.push_back(std::make_unique<SwitchMap>(std::move(source.switches_)));
    // A moved-from map has no guaranteed contents, so it is cleared explicitly; the index is reset
    // as it would still refer to the old entries.
    source.switches_.clear();
    source.index_ = SwitchNameIndex();
}

HRESULT SetSwitchValue(Diagnostics& diagnostics, const wchar_t* name, int32_t value, SwitchKind kindIfNew)
{
    if (!name || !*name)
        return E_INVALIDARG;
    SwitchValue sv {};
    sv.kind = kindIfNew;
    // AddSwitch returns the existing entry or the one just made, so one call covers both cases; sv
    // matters only for a new name.
    SetSwitchNumber(diagnostics.AddSwitch(name, sv).first->second, value);
    return S_OK;
}

// ---- RuntimeCfg ----

RuntimeCfg::RuntimeCfg() noexcept : path_ {}, diagnostics_(), loaded_(false), loading_(false) {}

RuntimeCfg& RuntimeCfg::Instance()
{
    static RuntimeCfg instance;
    return instance;
}

namespace {
// Constructs the configuration first of all the process-wide objects.
struct ConstructRuntimeCfgFirst {
    // Static objects are destroyed in reverse order of construction, so being first also lets the
    // configuration outlive the objects constructed after it.
    ConstructRuntimeCfgFirst() { RuntimeCfg::Instance(); }
} s_constructRuntimeCfgFirst UTILLIB_INIT_PRIORITY(UTILLIB_INIT_RUNTIME_CFG);
}  // namespace

// Works like Diagnostics::GetMap, with diagnostics_ as the single child, addressed by its own
// IOvXmlSerialize part.
const XmlMapChain* RuntimeCfg::GetMap(bool alternate, const XmlMapChain* parent)
{
    static XmlFieldMapEntry children[2];
    static XmlMapNode node = {L"configuration", kNoRows, children};
    static bool complete = false;
    struct Ctx {
        RuntimeCfg* self;
    } ctx {this};
    CompleteMapOnce(
        complete,
        [](void* c) {
            RuntimeCfg* self = static_cast<Ctx*>(c)->self;
            children[0] = XmlRow(XmlEmbeddedObject, L"diagnostics",
                OffsetOfMember(self, static_cast<IOvXmlSerialize*>(&self->diagnostics_)), sizeof(Diagnostics));
            children[1] = XmlMapEnd();
        },
        &ctx);
    return ChainFor(alternate, parent, &node);
}

bool RuntimeCfg::IsLoaded() const noexcept
{
    return loaded_.load();
}

void RuntimeCfg::MarkLoaded() noexcept
{
    loaded_.store(true);
}

HRESULT RuntimeCfg::ReadFile(const wchar_t* path)
{
    COvXmlSerializer reader(nullptr, XmlReaderDefault);
    // The void* must hold exactly a RuntimeCfg*, because the lambda casts it back to that type
    // before converting to the interface.
    void* object = this;
    HRESULT hr = reader.DeserializeMapFromFile(
        path, false, &object, [](void* o) { return static_cast<IOvXmlSerialize*>(static_cast<RuntimeCfg*>(o)); });
    if (SUCCEEDED(hr)) {
        // wcsncpy writes no terminator when the path fills the space, so the last character is set
        // by hand. The path is recorded only for a file that was read.
        wcsncpy(path_, path, kConfigPathChars - 1);
        path_[kConfigPathChars - 1] = L'\0';
    }
    return hr;
}

// The host's overrides run before anything here changes, so their failure leaves this
// configuration as it was. On success `next` has given up its switches.
HRESULT RuntimeCfg::Apply(RuntimeCfg& next)
{
    HRESULT hr = ApplyHostConfigOverrides(this, &next);
    if (FAILED(hr))
        return hr;
    std::copy(std::begin(next.path_), std::end(next.path_), std::begin(path_));
    diagnostics_.ReplaceSwitches(next.diagnostics_);
    OnConfigurationApplied();
    return S_OK;
}

HRESULT RuntimeCfg::ApplyEmpty()
{
    auto empty = std::make_unique<RuntimeCfg>();
    return Apply(*empty);
}

HRESULT RuntimeCfg::LoadFromFile(const wchar_t* path)
{
    auto next = std::make_unique<RuntimeCfg>();
    HRESULT hr = path ? next->ReadFile(path) : E_POINTER;
    if (SUCCEEDED(hr))
        hr = Apply(*next);
    // Also reached when Apply failed, in which case the overrides run again on the empty
    // configuration. The caller still gets the first error, but the configuration counts as loaded
    // and GetRuntimeCfg does not retry.
    if (FAILED(hr)) {
        // A partly read file is never applied; the host's overrides still are.
        ApplyEmpty();
    }
    MarkLoaded();
    return hr;
}

HRESULT RuntimeCfg::Load() noexcept
{
    try {
        return LoadConfiguration();
    } catch (...) {
        // Without this reset GetRuntimeCfg would take the load as still running and never start
        // another.
        loading_ = false;
        return HResultFromCaughtException();
    }
}

HRESULT RuntimeCfg::LoadConfiguration()
{
    // Returns before MarkLoaded, so IsConfigLoaded stays false in such a process.
    if (ProcessLoadsNoConfig())
        return S_FALSE;
    // Guards against recursion: code reached during the load, such as a host override, that calls
    // GetRuntimeCfg gets the object as it stands.
    loading_ = true;
    HRESULT hr = E_FAIL;
    bool done = false;
    // The hook may redirect the load to another folder. If the hook, the folder, the file or the
    // overrides fail, `done` stays false and the program's folder is tried below.
    if (g_configFolderHook) {
        int kind = SpecialFolderProgram;
        if (SUCCEEDED(g_configFolderHook(&kind))) {
            std::wstring folder = ConfigFolder(kind);
            if (!folder.empty()) {
                auto next = std::make_unique<RuntimeCfg>();
                hr = next->ReadFile((folder + L"config.xml").c_str());
                if (SUCCEEDED(hr))
                    hr = Apply(*next);
                done = SUCCEEDED(hr);
            }
        }
    }
    if (!done) {
        std::wstring folder = ConfigFolder(SpecialFolderProgram);
        // The 10 is the length of "config.xml". A folder of 249 characters gives a path of 259,
        // which fits the 260-character buffer with its terminator; one of 250 is refused.
        if (folder.empty() || folder.size() + 10 >= kConfigPathChars) {
            hr = E_FAIL;
            ApplyEmpty();
            MarkLoaded();
        } else {
            hr = LoadFromFile((folder + L"config.xml").c_str());
        }
    } else {
        MarkLoaded();
    }
    loading_ = false;
    return hr;
}

// The result of Load is ignored: callers get a usable object in any case, possibly without
// switches.
RuntimeCfg& GetRuntimeCfg() noexcept
{
    RuntimeCfg& cfg = RuntimeCfg::Instance();
    if (!cfg.IsLoaded() && !cfg.loading_)
        cfg.Load();
    return cfg;
}

// Only asks; unlike GetRuntimeCfg it never starts a load.
bool IsConfigLoaded() noexcept
{
    return RuntimeCfg::Instance().IsLoaded();
}

}  // namespace utillib
