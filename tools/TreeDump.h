#pragma once

// The renderer's text picture of a laid-out tree: one line per element in
// tree order, two spaces per depth, the type name, '#' and the Id when it has
// one, its layout rectangle relative to the root as x,y,w,h (scrolled content
// where it shows; a window root is its client area at 0,0), then each asked
// property the element answers as NAME="value". UTF-8, lines end with LF.

#include "tesk/core/elements/Element.h"

#include <string>
#include <vector>

namespace teskrender {

std::string DumpElementTree(tesk::Element* root, const std::vector<std::wstring>& properties);

// Backslash, quote, CR, LF and tab as \\ \" \r \n \t.
std::wstring EscapeDumpValue(const std::wstring& value);

std::string ToUtf8(const std::wstring& text);

}  // namespace teskrender
