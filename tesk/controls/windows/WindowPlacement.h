#pragma once

// The arithmetic of a top-level window's first rectangle: centring in a work
// area, the saved rectangle of the registry value named by
// InitialPositionRegKey, and fitting a rectangle back into its work area.

#include "tesk/base/WideString.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

constexpr uint32_t kSavedPlacementSignature = 0x00B83428;  // 12071976
constexpr DWORD kSavedPlacementSize = 20;

// Centred in the work area, never left of or above it.
RECT CenterInWorkArea(int32_t width, int32_t height, const RECT& work);

// The 20 bytes {signature, left, top, right, bottom}, little-endian.
void EncodeSavedPlacement(const RECT& rect, BYTE (&bytes)[kSavedPlacementSize]);
// False for a foreign signature.
bool DecodeSavedPlacement(const BYTE (&bytes)[kSavedPlacementSize], RECT& rect);

// Reads the value of the registry path: false unless it is REG_BINARY of
// exactly 20 bytes with the signature.
bool ReadSavedPlacement(const wchar_t* registryPath, RECT& rect);
// Creates the key when needed; false when the path or the write fails.
bool WriteSavedPlacement(const wchar_t* registryPath, const RECT& rect);

// The rectangle that a window of the measured size takes from a saved one:
// the saved position, and the saved size too when the window can be resized;
// then the whole rectangle is brought into the work area, keeping its size
// where it fits: one wholly outside goes to the work area's left or top
// edge, one partly outside moves in just far enough, and one wider or taller
// than the work area takes the work area's extent on that axis.
RECT FitSavedPlacement(const RECT& saved, bool takeSavedSize, int32_t width, int32_t height, const RECT& work);

// A later layout keeps the top-left corner and takes the new size, then moves
// a window that grew past the work area back toward it, and one that shrank
// while sticking out on the left or top back in.
RECT ResizeWithinWorkArea(const RECT& current, int32_t width, int32_t height, const RECT& work);

}  // namespace tesk
