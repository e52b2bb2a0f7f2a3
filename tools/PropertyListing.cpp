#include "tools/PropertyListing.h"

#include "tesk/base/CursorNames.h"
#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/runtime/EnumerationTables.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "win32/Utf8.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace teskrender {

namespace {

struct PropertyRow {
    std::wstring name;
    std::wstring type;
    bool readable = false;
    std::wstring defaultValue;

    bool SameAs(const PropertyRow& other) const
    {
        return type == other.type && readable == other.readable && defaultValue == other.defaultValue;
    }
};

struct ListedType {
    std::wstring name;
    int32_t typeId = 0;
    tesk::ElementFactory factory = nullptr;
    std::vector<PropertyRow> properties;  // in the element's order, most derived class first
};

tesk::Element* CreatePlainElement()
{
    return new (std::nothrow) tesk::Element;
}

// Whether a fresh element takes the text for the property. A property's row
// refuses a text its value adapter cannot parse with kErrorInvalidValue before
// the setter runs, and setters refuse values outside their range the same
// way, so this is exactly what markup may write.
bool Accepts(tesk::ElementFactory factory, const std::wstring& name, const wchar_t* text)
{
    std::unique_ptr<tesk::Element> element(factory());
    return element && element->SetProperty(name.c_str(), text) != tesk::kErrorInvalidValue;
}

// Every name table a property may parse with.
std::vector<tesk::NameTable> EnumerationCandidates()
{
    const tesk::NameTable* tables[] = {&tesk::kFontWeightNames, &tesk::kTextClippingNames, &tesk::kLayoutDirectionNames,
        &tesk::kBackgroundGradientNames, &tesk::kHorizontalAlignmentNames, &tesk::kVerticalAlignmentNames,
        &tesk::kStretchModeNames, &tesk::kAnimationModeNames, &tesk::kKnownButtonNames, &tesk::kScrollBarsNames,
        &tesk::kTitleBarStyleNames, &tesk::kAllowNetworkingNames, &tesk::kFlashQualityNames, &tesk::kFlashScaleNames,
        &tesk::kFadeModeNames, &tesk::kArrowPlacementNames};
    std::vector<tesk::NameTable> candidates;
    for (const tesk::NameTable* table : tables)
        candidates.push_back(*table);
    candidates.push_back({tesk::g_cursorNameTable, tesk::g_cursorNameTableCount});
    return candidates;
}

// The names of the table that the property takes most of; empty when it takes
// none of any table.
std::vector<std::wstring> AcceptedNames(tesk::ElementFactory factory, const std::wstring& name)
{
    std::vector<std::wstring> best;
    for (const tesk::NameTable& table : EnumerationCandidates()) {
        std::vector<std::wstring> accepted;
        for (int32_t i = 0; i < table.count; ++i) {
            if (Accepts(factory, name, table.entries[i].name))
                accepted.emplace_back(table.entries[i].name);
        }
        if (accepted.size() > best.size())
            best = accepted;
    }
    return best;
}

// The kind of value the property takes, from the texts it accepts: the
// property rows hold their adapters only as bound functions.
std::wstring DescribeType(tesk::ElementFactory factory, const std::wstring& name)
{
    const auto accepts = [&](const wchar_t* text) { return Accepts(factory, name, text); };
    if (accepts(L"\x00A7 no such value \x00A7"))
        return L"text";
    if (accepts(L"true") && accepts(L"false"))
        return L"boolean";
    if (accepts(L"@7"))
        return L"dimension";
    if (accepts(L"0-2,5:100"))
        return L"frame script";
    if (accepts(L"1.5"))
        return L"number";
    if (accepts(L"-1"))
        return L"integer";
    if (accepts(L"7")) {
        if (!accepts(L"0"))
            return L"positive integer";
        if (!accepts(L"256"))
            return L"integer 0 to 255";
        return L"non-negative integer";
    }
    if (accepts(L"#102030"))
        return L"colour";
    const std::vector<std::wstring> names = AcceptedNames(factory, name);
    if (names.empty())
        return L"none accepted";
    std::wstring described = L"one of";
    for (size_t i = 0; i < names.size(); ++i)
        described += (i == 0 ? L" `" : L", `") + names[i] + L'`';
    return described;
}

// The names and defaults of a freshly made element of the type, and which of
// them can be read.
bool ReadProperties(ListedType& type)
{
    std::unique_ptr<tesk::Element> element(type.factory());
    if (!element)
        return false;
    tesk::PointerArray names;
    element->EnumPropertyNames(names);
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        PropertyRow row;
        row.name = static_cast<const wchar_t*>(names.At(i));
        // A derived table may repeat a base's name: the first row answers.
        if (std::any_of(type.properties.begin(), type.properties.end(),
                [&](const PropertyRow& seen) { return seen.name == row.name; }))
            continue;
        tesk::WideString value;
        row.readable = element->GetProperty(row.name.c_str(), value);
        if (row.readable)
            row.defaultValue = value.CStr();
        type.properties.push_back(row);
    }
    return true;
}

// The kind of value of each property, for the listing only: it makes an
// element for every text it tries.
void DescribeTypes(ListedType& type)
{
    for (PropertyRow& row : type.properties)
        row.type = DescribeType(type.factory, row.name);
}

// Element first, then every registered type in registration order, with
// their properties read from a fresh element of each.
std::vector<ListedType> ReadElementTypes()
{
    std::vector<ListedType> types(1);
    ListedType& element = types[0];
    element.name = L"Element";
    element.typeId = tesk::Element::GetClassTypeId();
    element.factory = &CreatePlainElement;
    ReadProperties(element);

    for (int32_t i = 0; const tesk::ElementTypeEntry* entry = tesk::GetElementTypeEntry(i); ++i) {
        ListedType type;
        type.name = entry->name.CStr();
        type.typeId = entry->typeId;
        type.factory = entry->factory;
        if (ReadProperties(type))
            types.push_back(std::move(type));
    }
    return types;
}

const PropertyRow* FindRow(const ListedType& type, const std::wstring& name)
{
    for (const PropertyRow& row : type.properties) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// The rows of the type that the base does not list as they are.
std::vector<const PropertyRow*> RowsBeyond(const ListedType& type, const ListedType& base)
{
    std::vector<const PropertyRow*> rows;
    for (const PropertyRow& row : type.properties) {
        const PropertyRow* inherited = FindRow(base, row.name);
        if (!inherited || !inherited->SameAs(row))
            rows.push_back(&row);
    }
    return rows;
}

// The type whose every property this one has and which leaves the fewest rows
// to list, Element when none does better. A type listed earlier, or one with
// fewer properties, qualifies, so no two types point at each other. A type
// that is not a base class is named only when that spares a good part of a
// table: naming Text for the one row it shares with Button would only puzzle.
const ListedType* SmallestRemainder(
    const ListedType& type, const std::vector<ListedType>& types, const ListedType& element)
{
    constexpr size_t kRowsWorthNamingAnUnrelatedType = 4;
    std::unique_ptr<tesk::Element> instance(type.factory());
    const ListedType* base = &element;
    const size_t beyondElement = RowsBeyond(type, element).size();
    size_t remainder = beyondElement;
    bool derived = true;
    bool earlier = true;
    for (const ListedType& candidate : types) {
        earlier = earlier && &candidate != &type;
        const size_t size = candidate.properties.size();
        if (&candidate == &type || size > type.properties.size() || (size == type.properties.size() && !earlier))
            continue;
        if (!std::all_of(candidate.properties.begin(), candidate.properties.end(),
                [&](const PropertyRow& row) { return FindRow(type, row.name) != nullptr; }))
            continue;
        const size_t left = RowsBeyond(type, candidate).size();
        const bool candidateDerived = instance && instance->QueryType(candidate.typeId);
        if (!candidateDerived && beyondElement - std::min(left, beyondElement) < kRowsWorthNamingAnUnrelatedType)
            continue;
        if (left < remainder || (left == remainder && candidateDerived && !derived)) {
            base = &candidate;
            remainder = left;
            derived = candidateDerived;
        }
    }
    return base;
}

// A default as a table cell: code, "(empty)" or "(write-only)".
std::wstring DescribeDefault(const PropertyRow& row)
{
    if (!row.readable)
        return L"(write-only)";
    if (row.defaultValue.empty())
        return L"(empty)";
    std::wstring cell = L"`";
    for (wchar_t c : row.defaultValue) {
        if (c == L'|')
            cell += L'\\';
        cell += c;
    }
    return cell + L'`';
}

std::wstring Anchor(const std::wstring& typeName)
{
    std::wstring anchor;
    for (wchar_t c : typeName)
        anchor += static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    return anchor;
}

void AppendTable(std::wstring& out, const std::vector<const PropertyRow*>& rows)
{
    out += L"| Property | Type | Default |\n| --- | --- | --- |\n";
    for (const PropertyRow* row : rows)
        out += L"| `" + row->name + L"` | " + row->type + L" | " + DescribeDefault(*row) + L" |\n";
    out += L'\n';
}

}  // namespace

std::string ListElementProperties()
{
    std::vector<ListedType> types = ReadElementTypes();
    for (ListedType& type : types)
        DescribeTypes(type);
    const ListedType element = std::move(types.front());
    types.erase(types.begin());

    std::wstring out = L"### Element\n\nEvery element has these properties.\n\n";
    std::vector<const PropertyRow*> rows;
    for (const PropertyRow& row : element.properties)
        rows.push_back(&row);
    AppendTable(out, rows);

    for (const ListedType& type : types) {
        const ListedType* base = SmallestRemainder(type, types, element);
        const std::vector<const PropertyRow*> own = RowsBeyond(type, *base);
        out += L"### " + type.name + L"\n\nHas the properties of [" + base->name + L"](#" + Anchor(base->name) + L")";
        if (own.empty()) {
            out += L" and no others.\n\n";
            continue;
        }
        out += L", and these:\n\n";
        AppendTable(out, own);
    }
    return win32::ToUtf8(out);
}

std::set<std::wstring> ReadablePropertyNames()
{
    std::set<std::wstring> names;
    for (const ListedType& type : ReadElementTypes()) {
        for (const PropertyRow& row : type.properties) {
            if (row.readable)
                names.insert(row.name);
        }
    }
    return names;
}

}  // namespace teskrender
