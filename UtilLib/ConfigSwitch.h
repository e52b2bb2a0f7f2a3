#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace utillib {

// Kinds of a configuration switch.
enum SwitchKind : int32_t {
    SwitchKindTrace = 1,   // trace level 0 (off) to 4 (verbose)
    SwitchKindBool = 2,    // 0 or 1
    SwitchKindInt = 3,     // signed 32-bit integer
    SwitchKindString = 4,  // configuration string; value is its decimal reading
};

constexpr size_t kSwitchTextChars = 64;

struct SwitchValue {
    int32_t kind;
    int32_t value;
    wchar_t text[kSwitchTextChars];
};
static_assert(sizeof(SwitchValue) == 8 + 2 * kSwitchTextChars, "SwitchValue layout");

// Ordered by plain unit-by-unit comparison, case-sensitive. Entries are never
// removed, so the iterators held by ConfigSwitch handles stay valid.
using SwitchMap = std::map<std::wstring, SwitchValue>;

// Fills value and its "%ld" text (empty text when formatting fails).
void SetSwitchNumber(SwitchValue& sv, int32_t value);

// A handle to one entry of the current configuration's switch map. A handle
// that no declaration filled reads as a zero switch.
class ConfigSwitch {
public:
    constexpr ConfigSwitch() noexcept : map_(nullptr), entry_(nullptr) {}
    ConfigSwitch(const SwitchMap* map, SwitchMap::const_iterator pos) noexcept : map_(map), entry_(&*pos) {}

    const SwitchValue& GetValue() const noexcept;
    bool IsDeclared() const noexcept { return map_ != nullptr; }
    const std::wstring* Name() const noexcept { return entry_ ? &entry_->first : nullptr; }
    void Clear() noexcept
    {
        map_ = nullptr;
        entry_ = nullptr;
    }

private:
    const SwitchMap* map_;
    const SwitchMap::value_type* entry_;  // map nodes never move
};

// True once the runtime configuration has finished loading. Until then every
// switch counts as 0 for the trace call sites.
bool IsConfigLoaded() noexcept;

// Declarations: find the name in the current switch map or add it with the
// given default; an existing entry is left unchanged whatever its kind. The
// first declaration of the process loads the configuration. They run in
// static constructors, so they never throw: a declaration that fails (out of
// memory) leaves the handle undeclared, reading as a zero switch.
void DeclareTraceSwitch(ConfigSwitch& out, const wchar_t* name) noexcept;
void DeclareBoolSwitch(ConfigSwitch& out, const wchar_t* name, bool defaultValue) noexcept;
void DeclareIntSwitch(ConfigSwitch& out, const wchar_t* name, int32_t defaultValue) noexcept;

// Same, for use in a static initialiser: `ConfigSwitch s = DeclareTraceSwitch(L"Name");`
ConfigSwitch DeclareTraceSwitch(const wchar_t* name) noexcept;
ConfigSwitch DeclareBoolSwitch(const wchar_t* name, bool defaultValue) noexcept;
ConfigSwitch DeclareIntSwitch(const wchar_t* name, int32_t defaultValue) noexcept;

// The trace level a switch handle allows: its value once the configuration is
// loaded, 0 before.
int32_t SwitchLevel(const ConfigSwitch& sw) noexcept;

}  // namespace utillib
