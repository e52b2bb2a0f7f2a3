#pragma once

// Turns on DEP and heap-corruption termination where the system offers them.
bool EnableProcessProtections();
