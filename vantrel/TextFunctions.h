#pragma once
#include <string>
#include <vector>

namespace vantrel {

// Words of text between separators; empty words (leading, doubled or trailing
// separators) are skipped.
std::vector<std::string> SplitWords(const std::string& text, char separator);

// Splits at backslashes and forward slashes (Windows takes either as a separator),
// stepping over the trail bytes of double-byte characters of the OEM code page; empty
// pieces are kept.
std::vector<std::string> SplitPathPieces(const std::string& path);

bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
std::string ToLowerAnsi(std::string text);
// The lower-cased text contains needle (given in lower case).
bool ContainsLowered(const std::string& text, const char* needle);

}  // namespace vantrel
