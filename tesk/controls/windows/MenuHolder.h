#pragma once

// The owner of one menu handle: the menu bar a window loads from a module's
// menu resource until the window takes it over. UI thread only.

#include <windows.h>

#include <cstdint>

namespace tesk {

class MenuHolder {
public:
    MenuHolder() noexcept = default;
    ~MenuHolder() { Destroy(); }
    MenuHolder(const MenuHolder&) = delete;
    MenuHolder& operator=(const MenuHolder&) = delete;

    void Destroy();
    // Destroys the held menu and holds the new one (which may be null).
    void Attach(HMENU menu);
    // Forgets the menu without destroying it: its new owner destroys it.
    void Release();
    // A menu resource of a module named by a resource id; a file path names
    // no menu resource, and any failing step leaves the holder empty.
    void Load(const wchar_t* resourceId);

    HMENU Get() const { return menu_; }

private:
    HMENU menu_ = nullptr;
};

// Menus that MenuHolder objects hold now (diagnostics and leak checks).
int32_t GetHeldMenuCount();

// Removes separators at the start and end of the menu and every separator that
// follows another one, in submenus too. Nothing for null.
void RemoveRedundantSeparators(HMENU menu);

}  // namespace tesk
