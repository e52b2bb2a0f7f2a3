#pragma once

// Icons named by resource ids, and the system's small shield icon. UI thread
// only.

#include <windows.h>

#include <cstdint>

namespace tesk {

// One owned icon; empty when nothing could be loaded, and callers then draw
// no icon.
class IconHandle {
public:
    IconHandle() noexcept = default;
    ~IconHandle() { Destroy(); }
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;

    // Sizes above 0 win over the id's Width and Height options, which win
    // over the system icon size. A file id that cannot be read falls back to
    // the module resource of the same name.
    void LoadSized(const wchar_t* id, int32_t width, int32_t height);
    void Load(const wchar_t* id) { LoadSized(id, 0, 0); }
    // The small system icon size, whatever the id's options say.
    void LoadSmall(const wchar_t* id);
    void Destroy();

    HICON Get() const { return icon_; }
    bool IsEmpty() const { return icon_ == nullptr; }

private:
    HICON icon_ = nullptr;
};

// Icons that IconHandle objects hold now (diagnostics).
int32_t GetLiveIconCount();

// The small shield icon from Windows Vista on; null before, when comctl32 has
// no LoadIconWithScaleDown, or when loading failed (tried again next call).
HICON GetShieldIcon();
// Drops the cached shield icon so the next use loads it at the current metrics.
void ResetShieldIcon();

// Stands in for LoadIconWithScaleDown in tests; null goes back to binding
// comctl32's function.
using LoadIconWithScaleDownFunction = HRESULT(WINAPI*)(HINSTANCE module, PCWSTR name, int cx, int cy, HICON* icon);
void SetLoadIconWithScaleDownForTesting(LoadIconWithScaleDownFunction function);

}  // namespace tesk
