#pragma once
#include "UtilLib/ConfigSwitch.h"
#include "UtilLib/SwitchNameIndex.h"
#include "UtilLib/XmlFieldMap.h"

#include <windows.h>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace utillib {

constexpr size_t kConfigPathChars = 260;

struct SwitchElementRecord;

// The "diagnostics" part of the configuration: the switch map.
class Diagnostics : public IOvXmlSerialize {
public:
    Diagnostics();
    ~Diagnostics() override;
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) override;
    HRESULT OnChildElement(const XmlCallbackContext& context, void* collection) override;
    HRESULT OnElement(
        const XmlCallbackContext& context, XmlElementPhase phase, void* field, void** target, bool* changed) override;

    // Evaluates an "if"/"unless" text over the switches already in this map;
    // any failure (an empty text included) gives the default.
    bool EvaluateCondition(const wchar_t* text, bool defaultValue) const;

    const SwitchMap& Switches() const noexcept { return switches_; }
    // Adds the name with `value` unless the map holds it already; the entry
    // either way, and whether it was added. Every entry goes in through here,
    // so the conditions' name index never misses one.
    std::pair<SwitchMap::iterator, bool> AddSwitch(const wchar_t* name, const SwitchValue& value);
    // Takes the switches of `source` in place of this map's without copying
    // them; `source` is left empty. Entries a handle may still name are kept.
    void ReplaceSwitches(Diagnostics& source);

private:
    // A switch element has ended without error: its conditions decide
    // whether it joins the map.
    void AddSwitchElement(SwitchElementRecord& record);
    std::unique_ptr<SwitchElementRecord> TakeRecord(SwitchKind kind);

    SwitchMap switches_;
    SwitchNameIndex index_;
    // Maps replaced while not empty: their nodes stay valid for the life of
    // the process, as a ConfigSwitch handle expects.
    std::vector<std::unique_ptr<SwitchMap>> replaced_;
    // Switch elements being read, until the reader reports their end.
    std::vector<std::unique_ptr<SwitchElementRecord>> pending_;
    std::vector<std::unique_ptr<SwitchElementRecord>> spare_;
};

// Sets value and text of the named switch, adding it with `kindIfNew` when it
// is missing; an existing entry keeps its kind.
HRESULT SetSwitchValue(Diagnostics& diagnostics, const wchar_t* name, int32_t value, SwitchKind kindIfNew);

// The runtime configuration ("configuration" element of config.xml).
class RuntimeCfg : public IOvXmlSerialize {
public:
    RuntimeCfg() noexcept;
    RuntimeCfg(const RuntimeCfg&) = delete;
    RuntimeCfg& operator=(const RuntimeCfg&) = delete;

    // The process's configuration: constructed on first use, so it exists
    // before any switch declaration whatever the link order.
    static RuntimeCfg& Instance();

    // Loads config.xml from the program's folder (once per process: the
    // declarations call it through GetRuntimeCfg). S_FALSE in a process that
    // loads no configuration. It runs in static constructors, so it never
    // throws: a load that fails to allocate leaves the configuration unloaded,
    // and the next declaration tries again.
    HRESULT Load() noexcept;
    // Loads `path` into this configuration as Load does once it has the path:
    // a file that cannot be read applies an empty configuration instead.
    HRESULT LoadFromFile(const wchar_t* path);

    // Reads `path` into this (new, empty) configuration without applying it.
    HRESULT ReadFile(const wchar_t* path);
    // Host overrides, then `next` replaces this configuration.
    HRESULT Apply(RuntimeCfg& next);

    bool IsLoaded() const noexcept;
    const wchar_t* Path() const noexcept { return path_; }
    Diagnostics& GetDiagnostics() noexcept { return diagnostics_; }
    const Diagnostics& GetDiagnostics() const noexcept { return diagnostics_; }

    const XmlMapChain* GetMap(bool alternate, const XmlMapChain* parent) override;

private:
    friend RuntimeCfg& GetRuntimeCfg() noexcept;
    void MarkLoaded() noexcept;
    HRESULT LoadConfiguration();
    HRESULT ApplyEmpty();

    wchar_t path_[kConfigPathChars];
    Diagnostics diagnostics_;
    std::atomic<bool> loaded_;
    bool loading_;
};

// The singleton, loaded first when the configuration is not loaded yet.
RuntimeCfg& GetRuntimeCfg() noexcept;

// Optional library-level hook: the special folder kind to load config.xml
// from (in/out). Nothing sets it in this program.
extern HRESULT (*g_configFolderHook)(int* folderKind);

}  // namespace utillib
