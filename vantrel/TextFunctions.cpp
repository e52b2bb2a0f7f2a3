/*
 * Splits and compares ANSI text through Windows calls, so letter case follows the system's rules
 * and not the C locale. The prefix and contains tests are built on EqualsNoCase and ToLowerAnsi.
 */
#include "vantrel/TextFunctions.h"

#include "vantrel/VantrelWindows.h"

namespace vantrel {

std::vector<std::string> SplitWords(const std::string& text, char separator)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        // After the last word end is text.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return words;
}

std::vector<std::string> SplitPathPieces(const std::string& path)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // In some code pages a trail byte can have the value of a backslash; copying both bytes at
        // once keeps the character whole. A lead byte at the very end is added like a plain
        // character.
        if (::IsDBCSLeadByteEx(CP_OEMCP, static_cast<BYTE>(c)) && i + 1 < path.size()) {
            pieces.back() += c;
            pieces.back() += path[++i];
        } else if (c == '\\' || c == '/') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string ToLowerAnsi(std::string text)
{
    if (!text.empty())
        ::CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool ContainsLowered(const std::string& text, const char* needle)
{
    return ToLowerAnsi(text).find(needle) != std::string::npos;
}

}  // namespace vantrel
