/*
 * Converts cursor names to system cursor ids and back by passing one constant table to the
 * NameValueTable lookups.
 */
#include "tesk/base/CursorNames.h"

namespace tesk {

const NameValueEntry g_cursorNameTable[] = {
    {L"Default", 0},
    {L"Arrow", 32512},
    {L"IBeam", 32513},
    {L"Wait", 32514},
    {L"Cross", 32515},
    {L"UpArrow", 32516},
    {L"SizeNWSE", 32642},
    {L"SizeNESW", 32643},
    {L"SizeWE", 32644},
    {L"SizeNS", 32645},
    {L"SizeAll", 32646},
    {L"No", 32648},
    {L"Hand", 32649},
    {L"AppStarting", 32650},
    {L"Help", 32651},
};

// Counted here because the header declares the table without a bound, so sizeof would not work for
// its users.
const int32_t g_cursorNameTableCount = sizeof(g_cursorNameTable) / sizeof(g_cursorNameTable[0]);

int32_t ParseCursorName(const wchar_t* text, bool& found)
{
    return LookupValueByName(text, g_cursorNameTable, g_cursorNameTableCount, found);
}

const wchar_t* GetCursorName(int32_t value)
{
    return LookupNameByValue(value, g_cursorNameTable, g_cursorNameTableCount);
}

}  // namespace tesk
