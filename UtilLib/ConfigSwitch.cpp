/*
 * Declares configuration switches and reads them through ConfigSwitch handles. The Declare
 * functions all pass through one helper, which finds or adds the entry in the runtime
 * configuration's switch map and points the handle at it; reading then follows the handle without
 * another search. A handle left empty reads as zero, so call sites need no check of their own.
 */
#include "UtilLib/ConfigSwitch.h"

#include "UtilLib/ExceptionBoundary.h"
#include "UtilLib/RuntimeCfg.h"

#include <cwchar>

namespace utillib {

void SetSwitchNumber(SwitchValue& sv, int32_t value)
{
    sv.value = value;
    // What "%ld" writes, without the C runtime's formatter: every switch of
    // config.xml passes through here, and the formatter was a large part of
    // the cost of taking one in.
    wchar_t reversed[10];
    size_t count = 0;
    // Negating as unsigned gives INT32_MIN its magnitude, 2147483648, which fills the ten digits
    // of the buffer exactly. For -120 the digits are collected as 0, 2, 1 and written backwards
    // after the sign.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        reversed[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t at = 0;
    if (value < 0)
        sv.text[at++] = L'-';
    while (count > 0)
        sv.text[at++] = reversed[--count];
    sv.text[at] = L'\0';
}

const SwitchValue& ConfigSwitch::GetValue() const noexcept
{
    // Static, because the function returns a reference that callers may keep.
    static const SwitchValue kUndeclared = {0, 0, L"0"};
    return entry_ ? entry_->second : kUndeclared;
}

int32_t SwitchLevel(const ConfigSwitch& sw) noexcept
{
    // GetValue does not look at the loading state, so trace sites that must stay silent until then
    // have to ask here.
    return IsConfigLoaded() ? sw.GetValue().value : 0;
}

namespace {

void Declare(ConfigSwitch& out, const wchar_t* name, SwitchKind kind, int32_t defaultValue) noexcept
{
    // Cleared first and assigned last, so a null or empty name and an exception alike leave the
    // handle undeclared.
    out.Clear();
    if (!name || !*name)
        return;
    try {
        Diagnostics& diagnostics = GetRuntimeCfg().GetDiagnostics();
        SwitchValue sv {};
        sv.kind = kind;
        SetSwitchNumber(sv, 0);
        auto [it, added] = diagnostics.AddSwitch(name, sv);
        // The default goes in only when the entry is new; one that was already in the map keeps
        // its value.
        if (added)
            SetSwitchNumber(it->second, defaultValue);
        out = ConfigSwitch(&diagnostics.Switches(), it);
    } catch (...) {
        // Left undeclared: the switch reads as 0, as before the configuration is loaded.
        HResultFromCaughtException();
    }
}

}  // namespace

void DeclareTraceSwitch(ConfigSwitch& out, const wchar_t* name) noexcept
{
    Declare(out, name, SwitchKindTrace, 0);
}

void DeclareBoolSwitch(ConfigSwitch& out, const wchar_t* name, bool defaultValue) noexcept
{
    Declare(out, name, SwitchKindBool, defaultValue ? 1 : 0);
}

void DeclareIntSwitch(ConfigSwitch& out, const wchar_t* name, int32_t defaultValue) noexcept
{
    Declare(out, name, SwitchKindInt, defaultValue);
}

ConfigSwitch DeclareTraceSwitch(const wchar_t* name) noexcept
{
    ConfigSwitch sw;
    DeclareTraceSwitch(sw, name);
    return sw;
}

ConfigSwitch DeclareBoolSwitch(const wchar_t* name, bool defaultValue) noexcept
{
    ConfigSwitch sw;
    DeclareBoolSwitch(sw, name, defaultValue);
    return sw;
}

ConfigSwitch DeclareIntSwitch(const wchar_t* name, int32_t defaultValue) noexcept
{
    ConfigSwitch sw;
    DeclareIntSwitch(sw, name, defaultValue);
    return sw;
}

}  // namespace utillib
