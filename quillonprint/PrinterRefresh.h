#pragma once

// One refresh of the printer connection, run on the UI thread for every
// refresh message: reads the router's MAC and the printer's name and, when
// the network changed, sets the automatic connection up again.

#include <windows.h>

constexpr const wchar_t* kBrevioKey = L"Software\\Tarnell Systems\\Brevio";
constexpr const wchar_t* kRouterMacValue = L"RouterMacAddress";
constexpr const wchar_t* kPrinterNameValue = L"VUSBPrinterName";

// S_OK when the connection was started again; S_FALSE when the session is
// inactive, nothing changed or no printer was found; E_FAIL when the values
// are missing (the program then ends).
HRESULT RefreshPrinter();
