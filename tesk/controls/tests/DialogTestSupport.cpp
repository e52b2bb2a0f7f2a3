#include "tesk/controls/tests/DialogTestSupport.h"

#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/FrameworkErrors.h"

#include <windows.h>

#include <cstdio>

namespace tesk_test {

namespace {

int32_t g_buttonTypeId = 0;
int32_t g_hyperLinkTypeId = 0;

tesk::Element* CreateButton()
{
    return new StandInButton(g_buttonTypeId);
}

tesk::Element* CreateHyperLink()
{
    return new StandInButton(g_hyperLinkTypeId);
}

bool IsButtonProperty(const wchar_t* name)
{
    // A null name becomes an empty one, which matches no button property and so goes on to the
    // base class.
    const std::wstring text = name ? name : L"";
    return text == L"Text" || text == L"Target" || text == L"IconImageId";
}

}  // namespace

const char kFullFrame[] = "<VerticalPanel Id='frame'>"
                          "  <Text Id='DialogTitle'/>"
                          "  <Image Id='DialogIcon'/>"
                          "  <Image Id='DialogCobrandIcon'/>"
                          "  <HyperLink Id='DialogCobrandLink' Visible='false'/>"
                          "  <Container Id='DialogContent' MinWidth='40'/>"
                          "  <HorizontalPanel Id='DialogButtons'/>"
                          "</VerticalPanel>";

int32_t StandInButton::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (!IsButtonProperty(name))
        return tesk::Element::SetProperty(name, text);
    // The text is stored unparsed, and null is stored as empty, which the description treats as
    // unset.
    values_[name] = text ? text : L"";
    return tesk::kErrorNone;
}

bool StandInButton::GetProperty(const wchar_t* name, tesk::WideString& out)
{
    if (!IsButtonProperty(name))
        return tesk::Element::GetProperty(name, out);
    // Looking up a property that was never set adds an empty entry, so it reads as empty text and
    // not as a failure.
    return out.Assign(values_[name].c_str());
}

void EnsureButtonTypes()
{
    // An id of 0 means the name is free. A real type registered earlier is kept, and a second call
    // changes nothing.
    if (tesk::GetElementTypeId(L"Button") == 0)
        tesk::RegisterElementType(L"Button", tesk::AllocateTypeIdOnce(g_buttonTypeId), &CreateButton, false);
    if (tesk::GetElementTypeId(L"HyperLink") == 0)
        tesk::RegisterElementType(L"HyperLink", tesk::AllocateTypeIdOnce(g_hyperLinkTypeId), &CreateHyperLink, false);
}

namespace {

void DescribeElement(tesk::Element* element, bool isRoot, std::wstring& out)
{
    out += element->GetTypeName();
    if (!isRoot && element->GetId() && *element->GetId())
        out += std::wstring(L"#") + element->GetId();
    // Each with the value it is left out at.
    const struct {
        const wchar_t* name;
        const wchar_t* unset;
    } kShown[] = {{L"Text", L""}, {L"ImageId", L""}, {L"IconImageId", L""}, {L"Target", L""}, {L"MinWidth", L"0"},
        {L"MaxWidth", L"2147483647"}};
    // Properties the element lacks and those at their unset value are left out, so the content
    // part of kFullFrame reads "Container#DialogContent MinWidth=40". The unset MaxWidth is the
    // largest 32-bit integer.
    for (const auto& shown : kShown) {
        tesk::WideString value;
        if (!element->GetProperty(shown.name, value))
            continue;
        const std::wstring text = value.CStr() ? value.CStr() : L"";
        if (text != shown.unset)
            out += std::wstring(L" ") + shown.name + L"=" + text;
    }
    if (!element->GetVisible())
        out += L" hidden";
    if (element->GetChildCount() == 0)
        return;
    out += L" {";
    for (int32_t i = 0; i < element->GetChildCount(); ++i) {
        out += i == 0 ? L"" : L", ";
        DescribeElement(element->GetChild(i), false, out);
    }
    out += L"}";
}

}  // namespace

std::wstring DescribeDialogTree(tesk::Element* root)
{
    std::wstring out;
    if (root)
        DescribeElement(root, true, out);
    return out;
}

std::string WithDialogId(std::string markup, const std::string& id)
{
    // The search resumes behind the inserted id, so an id that itself contains %ID% is not
    // expanded again and the loop ends.
    for (size_t at = markup.find("%ID%"); at != std::string::npos; at = markup.find("%ID%", at + id.size()))
        markup.replace(at, 4, id);
    return markup;
}

std::wstring WriteDocument(const testsupport::TempFolder& folder, const std::wstring& name, const std::string& text)
{
    const std::wstring path = folder.Path() + L"\\" + name;
    // Binary mode writes the bytes as given, without turning line feeds into carriage return
    // pairs.
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file) {
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    return L"file:" + path;
}

}  // namespace tesk_test
