#pragma once

// The classes of the built-in functions of the expression language.

namespace tesk {

// Installs the class of every function of the function table, so that calls
// parsed from then on compute their values. UI thread, before markup is read.
void InstallExpressionFunctions();

}  // namespace tesk
