#pragma once

// Puts the controls into the framework's start-up table, each at its fixed
// place, and then installs the framework. Call instead of InstallFramework,
// before TeskApplication::Initialize, on the UI thread.

namespace tesk {

void InstallControls();

}  // namespace tesk
