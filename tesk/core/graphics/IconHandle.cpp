/*
 * Loads icons named by a resource id, from a file or a module, and counts those that IconHandle
 * objects hold. The shield icon takes its own path: a comctl32 function bound on first use loads
 * it, and a global caches it until ResetShieldIcon; it is not in the count. The globals are
 * changed without locking, so calls must stay on one thread.
 */
#include "tesk/core/graphics/IconHandle.h"

#include "tesk/base/OsVersion.h"
#include "tesk/base/ValueConversions.h"
#include "tesk/core/runtime/ResourceLocation.h"
#include "win32/ProcAddress.h"

namespace tesk {

namespace {

constexpr WORD kShieldIconId = 32518;  // IDI_SHIELD

// Goes up in LoadSized and down in Destroy, the two places where icon_ changes.
int32_t g_liveIconCount = 0;
HICON g_shieldIcon = nullptr;
bool g_scaleDownBound = false;
LoadIconWithScaleDownFunction g_loadIconWithScaleDown = nullptr;
LoadIconWithScaleDownFunction g_loadIconWithScaleDownForTesting = nullptr;

// The option's positive value, else the fallback.
int32_t SizeOption(const ResourceLocation& location, const wchar_t* name, int32_t fallback)
{
    bool ok = false;
    const int32_t value = ParsePositiveInt(location.GetOption(name), ok);
    return ok ? value : fallback;
}

LoadIconWithScaleDownFunction BindLoadIconWithScaleDown()
{
    if (g_loadIconWithScaleDownForTesting)
        return g_loadIconWithScaleDownForTesting;
    // The flag is set before the attempt, so a failed binding is not tried again.
    if (!g_scaleDownBound) {
        g_scaleDownBound = true;
        // comctl32 stays loaded for the process: the bound function lives in it.
        if (HMODULE comctl = LoadLibraryW(L"comctl32.dll"))
            g_loadIconWithScaleDown =
                win32::GetProcAddressAs<LoadIconWithScaleDownFunction>(comctl, "LoadIconWithScaleDown");
    }
    return g_loadIconWithScaleDown;
}

}  // namespace

void IconHandle::LoadSized(const wchar_t* id, int32_t width, int32_t height)
{
    // Comes before the id is checked, so an invalid id or a failed load leaves the holder empty,
    // not with its old icon.
    Destroy();
    const ResourceLocation location(id);
    if (!location.IsValid())
        return;
    bool ok = false;
    const bool vgaColor = ParseBool(location.GetOption(L"VgaColor"), ok) && ok;
    const UINT flags = vgaColor ? LR_VGACOLOR : 0;
    // Width and height are settled separately: a width of 32 with a height of 0 still takes the
    // height from the option or the system.
    const int32_t cx = width > 0 ? width : SizeOption(location, L"Width", GetSystemMetrics(SM_CXICON));
    const int32_t cy = height > 0 ? height : SizeOption(location, L"Height", GetSystemMetrics(SM_CYICON));
    HANDLE icon = nullptr;
    // LR_SHARED is left out here and below, so the icon belongs to this object and Destroy may
    // destroy it.
    if (location.HasFilePath())
        icon = LoadImageW(nullptr, location.GetFilePath().CStr(), IMAGE_ICON, cx, cy, flags | LR_LOADFROMFILE);
    if (!icon && !location.GetName().IsEmpty() && location.GetModule())
        icon = LoadImageW(location.GetModule(), location.GetName().CStr(), IMAGE_ICON, cx, cy, flags);
    if (icon) {
        icon_ = static_cast<HICON>(icon);
        ++g_liveIconCount;
    }
}

void IconHandle::LoadSmall(const wchar_t* id)
{
    LoadSized(id, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
}

void IconHandle::Destroy()
{
    if (!icon_)
        return;
    DestroyIcon(icon_);
    icon_ = nullptr;
    --g_liveIconCount;
}

int32_t GetLiveIconCount()
{
    return g_liveIconCount;
}

HICON GetShieldIcon()
{
    if (!IsVistaOrLater())
        return nullptr;
    if (!g_shieldIcon) {
        const LoadIconWithScaleDownFunction load = BindLoadIconWithScaleDown();
        HICON icon = nullptr;
        if (load &&
            SUCCEEDED(load(nullptr, MAKEINTRESOURCEW(kShieldIconId), GetSystemMetrics(SM_CXSMICON),
                GetSystemMetrics(SM_CYSMICON), &icon)))
            g_shieldIcon = icon;
    }
    return g_shieldIcon;
}

void ResetShieldIcon()
{
    // Handles given out by GetShieldIcon are this same icon and die here, so callers must fetch it
    // again instead of keeping it.
    if (g_shieldIcon) {
        DestroyIcon(g_shieldIcon);
        g_shieldIcon = nullptr;
    }
}

void SetLoadIconWithScaleDownForTesting(LoadIconWithScaleDownFunction function)
{
    // A shield icon already cached stays in use; ResetShieldIcon must run before the new function
    // is called for it.
    g_loadIconWithScaleDownForTesting = function;
}

}  // namespace tesk
