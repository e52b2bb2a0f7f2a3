#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TeskApplication.h"
#include "tesk/core/FrameworkInstall.h"
#include "tesk/core/elements/Element.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace tesk {
namespace {

// Returns null when memory runs out instead of throwing. The caller owns the element and has to
// delete it.
Element* CreatePlainElement()
{
    return new (std::nothrow) Element();
}

// The registry lives from first use to the application's clean-up: each test
// runs inside its own application so it starts and ends empty.
class ElementTypeRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are saved before they are replaced. With empty hooks installed, Initialize
        // leaves the registry at zero types, which the last check here confirms.
        savedHooks_ = GetFrameworkHooks();
        InstallFrameworkHooks(FrameworkHooks());
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_EQ(0, GetElementTypeCount());
    }
    void TearDown() override
    {
        // Shutdown comes first because it empties the registry. The saved hooks go back only once
        // no application is running under the empty ones.
        TeskApplication::Shutdown();
        EXPECT_EQ(0, GetElementTypeCount()) << "the clean-up empties the registry";
        InstallFrameworkHooks(savedHooks_);
    }

private:
    FrameworkHooks savedHooks_;
};

TEST_F(ElementTypeRegistryTest, NamesAreUniqueWithoutRegardToCase)
{
    EXPECT_TRUE(RegisterElementType(L"Window", 7, CreatePlainElement, true));
    // The second name differs only in case, so it is refused and the first entry stays whole: id 7
    // rather than 8, and still a window type.
    EXPECT_FALSE(RegisterElementType(L"window", 8, CreatePlainElement, false));
    EXPECT_EQ(7, GetElementTypeId(L"WINDOW"));
    EXPECT_EQ(CreatePlainElement, GetElementFactory(L"wInDoW"));
    EXPECT_TRUE(IsWindowElementType(L"window"));
    EXPECT_EQ(1, GetElementTypeCount());
}

TEST_F(ElementTypeRegistryTest, RefusedRegistrationsAndUnknownNames)
{
    EXPECT_FALSE(RegisterElementType(L"", 1, CreatePlainElement, false));
    EXPECT_FALSE(RegisterElementType(nullptr, 1, CreatePlainElement, false));
    // A valid name without a factory is refused too, and the lookups below show that it leaves no
    // partial entry.
    EXPECT_FALSE(RegisterElementType(L"Text", 1, nullptr, false));
    EXPECT_EQ(0, GetElementTypeCount());
    // An unknown name gives 0, which no element class uses as its type id.
    EXPECT_EQ(0, GetElementTypeId(L"Text"));
    EXPECT_EQ(nullptr, GetElementFactory(L"Text"));
    EXPECT_FALSE(IsWindowElementType(L"Text"));
    EXPECT_EQ(nullptr, GetElementTypeEntry(0));
}

TEST_F(ElementTypeRegistryTest, FactoriesCreateElements)
{
    // Registered under the real type id of Element, so that the id looked up by name is one the
    // created object answers to in QueryType.
    ASSERT_TRUE(RegisterElementType(L"Plain", Element::GetClassTypeId(), CreatePlainElement, false));
    Element* element = GetElementFactory(L"plain")();
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(element, element->QueryType(GetElementTypeId(L"Plain")));
    delete element;
}

TEST(RegistrationTable, HasFiftyEntriesBetweenTwoEmptyOnes)
{
    const wchar_t* const expected[] = {L"Window", L"Container", L"HorizontalPanel", L"VerticalPanel", L"OverlapPanel",
        L"GridPanel", L"ColumnGridPanel", L"Column", L"RowGridPanel", L"Row", L"ScrollPanel", L"BulletedList", L"Text",
        L"RichText", L"RichTextRange", L"Bold", L"Italic", L"Underline", L"Button", L"CheckBox", L"RadioButton",
        L"HyperLink", L"Include", L"Edit", L"PasswordEdit", L"MultiLineEdit", L"DropDown", L"DropDownItem", L"ListBox",
        L"ListBoxItem", L"ProgressBar", L"TreeView", L"Image", L"HorizontalLine", L"VerticalLine", L"ToolTip",
        L"WebBrowser", L"FlashPlayer", L"KestDialog", L"KestWizard", L"Tab", L"TabContainer", L"RtfViewer",
        L"HorizontalScrollBar", L"VerticalScrollBar", L"CrossFadePanel", L"SlideShowPanel", L"SpeechBubble",
        L"HorizontalSlider", L"VerticalSlider"};
    // Ties the list to the constant at compile time, so the loop below cannot read past the end of
    // the list.
    static_assert(sizeof(expected) / sizeof(expected[0]) == kRegisteredElementTypeCount, "fifty names");
    for (int32_t i = 0; i < kRegisteredElementTypeCount; ++i)
        EXPECT_STREQ(expected[i], GetRegisteredElementTypeName(static_cast<RegisteredElementType>(i)));
    // The valid values run from 0 to 49, so 50 is the first one past the end.
    EXPECT_EQ(nullptr, GetRegisteredElementTypeName(static_cast<RegisteredElementType>(50)));

    const ElementTypeRegistrationFunction* table = GetElementTypeRegistrationTable();
    EXPECT_EQ(nullptr, table[0]);
    EXPECT_EQ(nullptr, table[kRegistrationTableSize - 1]);
}

// Registration functions that stand for element classes of later layers.
std::vector<std::wstring>* g_registrationOrder = nullptr;

// A registration function takes no arguments, so the type is a template parameter and each type
// gets a function of its own.
template <RegisteredElementType Type>
void RegisterStandIn()
{
    const wchar_t* name = GetRegisteredElementTypeName(Type);
    if (g_registrationOrder)
        g_registrationOrder->push_back(name);
    // The id is 1000 plus the type's place in the list: Text is at 12 and gets 1012. Only Window
    // and KestDialog are registered as window types.
    RegisterElementType(name, 1000 + static_cast<int32_t>(Type), CreatePlainElement,
        Type == RegisteredElementType::Window || Type == RegisteredElementType::KestDialog);
}

constexpr RegisteredElementType kStandInTypes[] = {
    RegisteredElementType::KestDialog, RegisteredElementType::Text, RegisteredElementType::Window};

// Puts back what the test changes even when an assertion ends it early: a
// stand-in left in the table would write to the test's dead order list at
// the next application start of the program.
class StandInRegistrations {
public:
    explicit StandInRegistrations(std::vector<std::wstring>& order) : savedHooks_(GetFrameworkHooks())
    {
        g_registrationOrder = &order;
    }
    ~StandInRegistrations()
    {
        // An assertion may end the test before the application has started, so there may be
        // nothing to shut down.
        if (TeskApplication::Get())
            TeskApplication::Shutdown();
        for (RegisteredElementType type : kStandInTypes)
            SetElementTypeRegistration(type, nullptr);
        g_registrationOrder = nullptr;
        InstallFrameworkHooks(savedHooks_);
    }
    // A copy would restore the hooks and clear the table a second time.
    StandInRegistrations(const StandInRegistrations&) = delete;
    StandInRegistrations& operator=(const StandInRegistrations&) = delete;

private:
    FrameworkHooks savedHooks_;
};

TEST(RegistrationTable, InitializeRunsTheInstalledTableInOrderOnce)
{
    std::vector<std::wstring> order;
    // Declared after the list so that it is destroyed first, while the list that the global
    // pointer refers to still exists.
    const StandInRegistrations restore(order);
    // Filled out of order: the table, not the filling, decides the order.
    SetElementTypeRegistration(RegisteredElementType::KestDialog, RegisterStandIn<RegisteredElementType::KestDialog>);
    SetElementTypeRegistration(RegisteredElementType::Text, RegisterStandIn<RegisteredElementType::Text>);
    SetElementTypeRegistration(RegisteredElementType::Window, RegisterStandIn<RegisteredElementType::Window>);
    InstallFramework();
    ASSERT_TRUE(TeskApplication::Initialize(false));
    ASSERT_TRUE(TeskApplication::Initialize(false)) << "again on the UI thread: true, nothing registered again";

    EXPECT_EQ((std::vector<std::wstring> {L"Window", L"Text", L"KestDialog"}), order);
    // The core's own panels and the tooltip hold their entries from the start,
    // each at its own place in the table.
    const wchar_t* const registered[] = {L"Window", L"Container", L"HorizontalPanel", L"VerticalPanel", L"OverlapPanel",
        L"Text", L"ToolTip", L"KestDialog"};
    ASSERT_EQ(8, GetElementTypeCount());
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_STREQ(registered[i], GetElementTypeEntry(i)->name.CStr());
    EXPECT_TRUE(IsWindowElementType(L"KestDialog"));
    EXPECT_FALSE(IsWindowElementType(L"Text"));
    EXPECT_EQ(1012, GetElementTypeId(L"Text"));
}

}  // namespace
}  // namespace tesk
