/*
 * Checks what the definition macros and property tables give an element class: a type id and name,
 * a factory in the registry, and properties that can be set and read by name. The sample classes
 * form a chain with an untyped class in the middle, plus a separate leaf. Questions about type and
 * properties start at the most derived class and pass down the typed bases to Element. Ids and
 * properties work without an application, while the registry test opens an application scope
 * before it registers anything.
 */
#include "tesk/core/elements/ElementTypeDefinition.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/testsupport/ApplicationScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tesk {
namespace {

// A registered element with a property table whose first row shadows one of
// Element's names and whose second row cannot be read back.
class DefinedPanel : public Element {
public:
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(DefinedPanel);
    TESK_DECLARE_ELEMENT_PROPERTIES(DefinedPanel);

    int32_t GetShadow() const { return shadow_; }
    int32_t SetShadow(int32_t value)
    {
        shadow_ = value;
        return kErrorNone;
    }
    int32_t SetSecret(int32_t value)
    {
        secret_ = value;
        return kErrorNone;
    }
    // Has no row in the table; it lets the test see a value that cannot be read by name.
    int32_t GetSecret() const { return secret_; }

private:
    int32_t shadow_ = 0;
    int32_t secret_ = 0;
};

// IntAdapter converts between text and int32_t, so L"7" reaches SetShadow as 7. The order of the
// rows is also the order in which the names are listed.
const PropertyEntry kDefinedPanelProperties[] = {
    MakeProperty<IntAdapter, &DefinedPanel::SetShadow, &DefinedPanel::GetShadow>(L"PaddingLeft"),
    MakeWriteOnlyProperty<IntAdapter, &DefinedPanel::SetSecret>(L"Secret"),
};
constexpr PropertyTable kDefinedPanelPropertyTable = MakePropertyTable(kDefinedPanelProperties);

// The second argument names the typed base that is asked when this class has no answer.
TESK_DEFINE_REGISTERED_ELEMENT_TYPE(DefinedPanel, Element);
TESK_DEFINE_ELEMENT_PROPERTIES(DefinedPanel, Element, kDefinedPanelPropertyTable);

// A base without a type of its own between two typed classes.
class UntypedMiddle : public DefinedPanel {};

class DefinedWindowLike : public UntypedMiddle {
public:
    TESK_DECLARE_REGISTERED_ELEMENT_TYPE(DefinedWindowLike);
};

// Names DefinedPanel rather than the direct base, which has no type to pass the question to. The
// window flag comes from this macro alone, as no base here is a window. The class declares no
// properties, so it uses DefinedPanel's table.
TESK_DEFINE_REGISTERED_WINDOW_TYPE(DefinedWindowLike, DefinedPanel);

class UnregisteredLeaf : public Element {
public:
    TESK_DECLARE_ELEMENT_TYPE(UnregisteredLeaf);
};

// Gives an id and a name but no registration, which is enough for QueryType.
TESK_DEFINE_ELEMENT_TYPE(UnregisteredLeaf, Element);

// Copies the text out of the untyped pointers, so that lists are compared by content and not by
// address, with their order kept.
std::vector<std::wstring> PropertyNames(Element& element)
{
    PointerArray names;
    element.EnumPropertyNames(names);
    std::vector<std::wstring> out;
    for (int32_t i = 0; i < names.GetCount(); ++i)
        out.emplace_back(static_cast<const wchar_t*>(names.At(i)));
    return out;
}

// QueryType returns the object for its own id and that of each typed base, and null for a sibling
// type or for 0.
TEST(ElementTypeDefinition, TypeNameIdAndQueryTypeFollowTheTypedBases)
{
    DefinedWindowLike window;
    EXPECT_STREQ(L"DefinedWindowLike", window.GetTypeName());
    EXPECT_EQ(DefinedWindowLike::GetClassTypeId(), window.GetTypeId());
    EXPECT_NE(DefinedPanel::GetClassTypeId(), DefinedWindowLike::GetClassTypeId());
    EXPECT_EQ(DefinedWindowLike::GetClassTypeId(), DefinedWindowLike::GetClassTypeId()) << "kept after the first call";
    EXPECT_EQ(&window, window.QueryType(DefinedWindowLike::GetClassTypeId()));
    EXPECT_EQ(&window, window.QueryType(DefinedPanel::GetClassTypeId()));
    EXPECT_EQ(&window, window.QueryType(Element::GetClassTypeId()));
    EXPECT_EQ(nullptr, window.QueryType(UnregisteredLeaf::GetClassTypeId()));
    EXPECT_EQ(nullptr, window.QueryType(0));

    DefinedPanel panel;
    EXPECT_STREQ(L"DefinedPanel", panel.GetTypeName());
    EXPECT_EQ(nullptr, panel.QueryType(DefinedWindowLike::GetClassTypeId()))
        << "a base never answers for a derived type";
    UnregisteredLeaf leaf;
    EXPECT_STREQ(L"UnregisteredLeaf", leaf.GetTypeName());
    EXPECT_EQ(&leaf, leaf.QueryType(Element::GetClassTypeId()));
}

TEST(ElementTypeDefinition, RegistersUnderTheClassNameWithTheWindowFlag)
{
    // Opened before the Register calls and kept to the end of the test, so it outlasts the
    // elements the factories make.
    tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    DefinedPanel::Register();
    DefinedWindowLike::Register();

    const struct {
        const wchar_t* name;
        int32_t typeId;
        bool isWindow;
    } cases[] = {
        {L"DefinedPanel", DefinedPanel::GetClassTypeId(), false},
        {L"DefinedWindowLike", DefinedWindowLike::GetClassTypeId(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        EXPECT_EQ(c.typeId, GetElementTypeId(c.name));
        EXPECT_EQ(c.isWindow, IsWindowElementType(c.name));
        ElementFactory factory = GetElementFactory(c.name);
        ASSERT_NE(nullptr, factory);
        // The caller owns what the factory creates, so it is freed at the end of each round.
        std::unique_ptr<Element> element(factory());
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(c.name, element->GetTypeName());
        EXPECT_EQ(element.get(), element->QueryType(c.typeId));
    }
}

// A name is looked up in the table first and then in Element. PaddingLeft set to 7 ends in
// shadow_, and Element's own padding stays 0; MinWidth has no row and reaches Element.
TEST(ElementTypeDefinition, PropertiesComeFromTheTableBeforeTheBase)
{
    DefinedWindowLike element;
    ASSERT_EQ(kErrorNone, element.SetProperty(L"PaddingLeft", L"7"));
    EXPECT_EQ(7, element.GetShadow());
    EXPECT_EQ(0, element.GetPaddingLeft().GetValue()) << "the table's row hides the base's";
    WideString out;
    ASSERT_TRUE(element.GetProperty(L"PaddingLeft", out));
    EXPECT_STREQ(L"7", out.CStr());

    ASSERT_EQ(kErrorNone, element.SetProperty(L"Secret", L"3"));
    EXPECT_EQ(3, element.GetSecret());
    EXPECT_FALSE(element.GetProperty(L"Secret", out)) << "a write-only row is passed to the base, which has none";

    ASSERT_EQ(kErrorNone, element.SetProperty(L"MinWidth", L"12")) << "names the table lacks go to the base";
    ASSERT_TRUE(element.GetProperty(L"MinWidth", out));
    EXPECT_STREQ(L"12", out.CStr());
    EXPECT_EQ(kErrorNoSuchProperty, element.SetProperty(L"NoSuchProperty", L"1"));

    // A plain Element supplies the base part of the list, so the test need not repeat those names.
    // The two lists are simply joined: a name present in both is expected twice.
    Element plain;
    std::vector<std::wstring> expected {L"PaddingLeft", L"Secret"};
    const std::vector<std::wstring> base = PropertyNames(plain);
    expected.insert(expected.end(), base.begin(), base.end());
    EXPECT_EQ(expected, PropertyNames(element)) << "the table's names first, in table order";
}

}  // namespace
}  // namespace tesk
