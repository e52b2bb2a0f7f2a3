#pragma once
// The installer works in the ANSI code page: every Windows call here is the A form.
#ifdef UNICODE
#error "Vantrel is built without UNICODE"
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <setupapi.h>
