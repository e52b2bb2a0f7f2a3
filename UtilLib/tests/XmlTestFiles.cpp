/*
 * Splits each wchar_t into its low and high byte to build UTF-16 test input; the two functions
 * differ only in byte order, for the text and mark alike.
 */
#include "UtilLib/tests/XmlTestFiles.h"

std::string Utf16Le(const std::wstring& text, bool bom)
{
    std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
    for (wchar_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
    }
    return out;
}

std::string Utf16Be(const std::wstring& text, bool bom)
{
    std::string out = bom ? std::string("\xFE\xFF", 2) : std::string();
    for (wchar_t c : text) {
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}
