#pragma once

// Text <-> value conversions shared by property setters, markup attributes and
// the expression language. Parsers report success only through ok; they set no
// last error and skip no trailing text unless their comment says so.

#include "tesk/base/WideString.h"

#include <windows.h>

#include <cstdint>

namespace tesk {

int HexDigitValue(wchar_t unit);
int DecimalDigitValue(wchar_t unit);

// Decimal (optionally negative) or "0x" with up to 8 hexadecimal digits, read
// as a 32-bit pattern. Stops at the first unit that is not a digit.
int32_t ParseIntPrefix(const wchar_t* text, int32_t& consumed, bool& ok);
// As ParseIntPrefix, but the whole text must be the number.
int32_t ParseInt(const wchar_t* text, bool& ok);
int32_t ParseNonNegativeInt(const wchar_t* text, bool& ok);
// A value of 0 or less gives ok false and 1.
int32_t ParsePositiveInt(const wchar_t* text, bool& ok);
int32_t ParseByte(const wchar_t* text, bool& ok);
bool FormatInt(int32_t value, WideString& out);

// Invariant-locale floats: "1.5" parses everywhere, "1,5" nowhere.
float ParseFloat(const wchar_t* text, bool& ok);
bool FormatFloat(float value, WideString& out);

// Leading white space, then exactly "true" or "false".
bool ParseBool(const wchar_t* text, bool& ok);
const wchar_t* FormatBool(bool value);

// The value of exactly count decimal digits at the start of text.
int32_t ParseFixedDigits(bool& ok, const wchar_t* text, int32_t count);

// "YYYY", "YYYY-MM", "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS",
// checked against the calendar, with the day of the week filled in.
bool ParseIsoDateTime(const wchar_t* text, SYSTEMTIME& time, bool& ok);

}  // namespace tesk
