/*
 * Owns a menu handle, counts the handles held by all holders, and separately tidies a menu's
 * separators. Destroy, Attach and Release adjust the count only when a handle is really gained or
 * given up, so a second Destroy or Release changes nothing.
 */
#include "tesk/controls/windows/MenuHolder.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/ResourceLocation.h"

namespace tesk {

namespace {

int32_t g_heldMenuCount = 0;

// Deeper menus than this are not cleaned: a menu that contains itself as a
// submenu must not recurse without end.
constexpr int32_t kMaxSubmenuDepth = 32;

void RemoveRedundantSeparatorsAt(HMENU menu, int32_t depth)
{
    if (!menu || depth > kMaxSubmenuDepth)
        return;
    // Starting as if a separator had just passed makes leading separators count as repeats.
    bool previousWasSeparator = true;
    for (UINT position = 0;;) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, position, TRUE, &item))
            break;
        if (item.hSubMenu)
            RemoveRedundantSeparatorsAt(item.hSubMenu, depth + 1);
        if ((item.fType & MFT_SEPARATOR) != 0) {
            if (previousWasSeparator) {
                // Removal moves the later items down, so the position stays. Separator, Open,
                // separator, separator, Exit, separator becomes Open, separator, Exit, separator,
                // and the step after the loop drops the last one. A failed removal has to leave
                // the loop, or it would meet the same item forever.
                if (!RemoveMenu(menu, position, MF_BYPOSITION))
                    break;
                continue;
            }
            previousWasSeparator = true;
        } else {
            previousWasSeparator = false;
        }
        ++position;
    }
    auto isSeparator = [menu](int position) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE;
        return GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item) && (item.fType & MFT_SEPARATOR) != 0;
    };
    const int count = GetMenuItemCount(menu);
    if (count >= 2 && isSeparator(count - 1))
        RemoveMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    if (isSeparator(0))
        RemoveMenu(menu, 0, MF_BYPOSITION);
}

}  // namespace

void MenuHolder::Destroy()
{
    if (!menu_)
        return;
    DestroyMenu(menu_);
    menu_ = nullptr;
    --g_heldMenuCount;
}

void MenuHolder::Attach(HMENU menu)
{
    // The held menu is destroyed first, so the argument must be a different handle.
    Destroy();
    menu_ = menu;
    if (menu_)
        ++g_heldMenuCount;
}

void MenuHolder::Release()
{
    if (!menu_)
        return;
    menu_ = nullptr;
    --g_heldMenuCount;
}

void MenuHolder::Load(const wchar_t* resourceId)
{
    Destroy();
    const ResourceLocation location(resourceId);
    if (!location.IsValid() || location.HasFilePath() || location.GetName().IsEmpty() || !location.GetModule())
        return;
    const HMODULE module = location.GetModule();
    // LoadMenuW takes no language, so the template is looked up by language and handed to
    // LoadMenuIndirectW.
    const HRSRC resource =
        FindResourceExW(module, RT_MENU, location.GetName().CStr(), TeskApplication::GetResourceLanguage());
    const HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (const HMENU menu = bytes ? LoadMenuIndirectW(bytes) : nullptr)
        Attach(menu);
}

int32_t GetHeldMenuCount()
{
    return g_heldMenuCount;
}

void RemoveRedundantSeparators(HMENU menu)
{
    RemoveRedundantSeparatorsAt(menu, 0);
}

}  // namespace tesk
