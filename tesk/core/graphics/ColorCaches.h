#pragma once

// The resolved system and theme colours, read at most once per slot between
// two settings changes.

#include <windows.h>

#include <cstdint>

namespace tesk {

// index: a GetSysColor index 0..24; black outside.
COLORREF GetCachedSysColor(int32_t index);
// index: 0 ThemeEditActiveBorder .. 4 ThemeSliderTickMark; black outside.
// Falls back to the entry's system colour without visual styles.
COLORREF GetCachedThemeColor(int32_t index);
// Every slot of both caches is read again on its next use.
void ResetColorCaches();

// The window whose theme data the theme colours are read for: the settings
// watcher installs its window here; until then the theme data is opened
// without a window, which visual styles allow.
using ThemeColorWindowSource = HWND (*)();
void SetThemeColorWindowSource(ThemeColorWindowSource source);

}  // namespace tesk
