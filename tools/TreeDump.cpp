#include "tools/TreeDump.h"

#include "tesk/base/WideString.h"

#include <windows.h>

#include <utility>

namespace teskrender {

std::wstring EscapeDumpValue(const std::wstring& value)
{
    std::wstring escaped;
    escaped.reserve(value.size());
    for (wchar_t c : value) {
        switch (c) {
        case L'\\':
            escaped += L"\\\\";
            break;
        case L'"':
            escaped += L"\\\"";
            break;
        case L'\r':
            escaped += L"\\r";
            break;
        case L'\n':
            escaped += L"\\n";
            break;
        case L'\t':
            escaped += L"\\t";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::string DumpElementTree(tesk::Element* root, const std::vector<std::wstring>& properties)
{
    std::string out;
    if (!root)
        return out;
    const tesk::Rect& origin = root->GetBounds();
    // An explicit stack: a deep document must not cost the tool its own stack.
    std::vector<std::pair<tesk::Element*, int>> pending {{root, 0}};
    while (!pending.empty()) {
        const auto [element, depth] = pending.back();
        pending.pop_back();

        std::wstring line(static_cast<size_t>(depth) * 2, L' ');
        line += element->GetTypeName();
        const wchar_t* id = element->GetId();
        if (id && *id) {
            line += L'#';
            line += id;
        }
        const tesk::Rect& bounds = element->GetBounds();
        line += L' ' + std::to_wstring(bounds.left - origin.left) + L',' + std::to_wstring(bounds.top - origin.top) +
            L',' + std::to_wstring(bounds.right - bounds.left) + L',' + std::to_wstring(bounds.bottom - bounds.top);
        for (const std::wstring& name : properties) {
            tesk::WideString value;
            if (element->GetProperty(name.c_str(), value))
                line += L' ' + name + L"=\"" + EscapeDumpValue(value.CStr()) + L'"';
        }
        out += ToUtf8(line);
        out += '\n';

        for (int32_t i = element->GetChildCount(); i-- > 0;) {
            if (tesk::Element* child = element->GetChild(i))
                pending.emplace_back(child, depth + 1);
        }
    }
    return out;
}

}  // namespace teskrender
