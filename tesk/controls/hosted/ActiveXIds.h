#pragma once

// Identifiers of the hosted controls that the toolchain's import libraries do
// not define: the Flash player's class and interfaces, and the browser's
// command group and service ids of the document host.

#include <windows.h>

namespace tesk {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}
constexpr GUID kClsidShockwaveFlash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6C-AE6D-11CF-96B8-444553540000}: a dual interface; the host reaches
// its properties through IDispatch.
constexpr GUID kIidShockwaveFlash = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6D-AE6D-11CF-96B8-444553540000}
constexpr GUID kDiidShockwaveFlashEvents = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// {F38BC242-B950-11D1-8918-00C04FC2C836}
constexpr GUID kCgidDocHostCommandHandler = {
    0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
// {3050F429-98B5-11CF-BB82-00AA00BDCE0B}: the service id is the interface id.
constexpr GUID kSidElementBehaviorFactory = {
    0x3050F429, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
// {C4D244B0-D43E-11CF-893B-00AA00BDCE1A}
constexpr GUID kIidDocHostShowUI = {0xC4D244B0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

}  // namespace tesk
