#pragma once
// Byte images of texts for the XML reader tests.
#include <string>

// UTF-16 little-endian bytes of a text, optionally with a byte-order mark.
std::string Utf16Le(const std::wstring& text, bool bom);
std::string Utf16Be(const std::wstring& text, bool bom);
