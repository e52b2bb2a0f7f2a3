#include "tools/TreeDump.h"

#include "tesk/base/WideString.h"
#include "tesk/core/runtime/WindowUtilities.h"
#include "tesk/core/windows/WindowBase.h"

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

namespace {

// The window element at the root of a laid-out document, or null. Its own
// bounds are the whole window, frame included, and its children are laid out
// in its client area.
tesk::WindowBase* AsRootWindow(tesk::Element* root)
{
    tesk::WindowBase* window = root->AsWindowBase();
    return window && window->GetWindow() ? window : nullptr;
}

// The element's top-left corner in the root's coordinates: every ancestor
// maps the point out of its child's space, so a scroll panel adds its scroll
// offset. A root window's mapping would give screen coordinates; its
// children's are client coordinates already.
tesk::Point TopLeftInRoot(tesk::Element* element, tesk::Element* root)
{
    const tesk::Rect& bounds = element->GetBounds();
    tesk::Point point(bounds.left, bounds.top);
    for (tesk::Element* ancestor = element->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == root && AsRootWindow(root))
            break;
        ancestor->MapPointFromChild(&point);
    }
    return point;
}

}  // namespace

std::string DumpElementTree(tesk::Element* root, const std::vector<std::wstring>& properties)
{
    std::string out;
    if (!root)
        return out;
    tesk::Point origin(root->GetBounds().left, root->GetBounds().top);
    if (AsRootWindow(root))
        origin = tesk::Point(0, 0);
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
        const tesk::Point topLeft = element == root ? origin : TopLeftInRoot(element, root);
        tesk::Size size {element->GetBounds().Width(), element->GetBounds().Height()};
        if (tesk::WindowBase* window = element == root ? AsRootWindow(root) : nullptr) {
            // The root is the picture: the client area, without the frame.
            const SIZE client = tesk::GetClientSize(window->GetWindow());
            size = tesk::Size {client.cx, client.cy};
        }
        line += L' ' + std::to_wstring(topLeft.x - origin.x) + L',' + std::to_wstring(topLeft.y - origin.y) + L',' +
            std::to_wstring(size.width) + L',' + std::to_wstring(size.height);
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
