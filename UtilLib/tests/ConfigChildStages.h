#pragma once
// Start-up stages of the configuration child program, recorded in the order
// they run (constant-initialised, so usable before any dynamic initialiser).
void RecordConfigChildStage(const wchar_t* stage);
