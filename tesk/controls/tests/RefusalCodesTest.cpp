#include "tesk/controls/lists/DropDown.h"
#include "tesk/controls/lists/DropDownItem.h"
#include "tesk/controls/lists/ListBox.h"
#include "tesk/controls/lists/ListBoxItem.h"
#include "tesk/controls/text/Text.h"
#include "tesk/core/elements/VerticalPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/tests/ApplicationScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace tesk {
namespace {

// The code a refused child gets from its would-be parent; both are freed.
template <class Parent, class Child>
int32_t RefusalCode()
{
    std::unique_ptr<Parent> parent(new Parent);
    std::unique_ptr<Child> child(new Child);
    const int32_t code = parent->AddChild(child.get());
    if (code == kErrorNone)
        child.release();  // owned by the parent after all
    return code;
}

// The shutdown frees the registered texts while the classes keep their codes:
// in the next application the same codes may name other classes' texts.
TEST(RefusalCodes, NameTheirOwnTextAfterTheApplicationStartsAgain)
{
    struct Case {
        const char* name;
        int32_t (*refuse)();
        const wchar_t* text;
    } const cases[] = {
        {"text in a drop-down", RefusalCode<DropDown, Text>,
            L"'DropDown' elements can only have 'DropDownItem' children."},
        {"drop-down item in a panel", RefusalCode<VerticalPanel, DropDownItem>,
            L"'DropDownItem' elements can only be children of 'DropDown' elements."},
        {"text in a list box", RefusalCode<ListBox, Text>, L"'ListBox' elements can only have 'ListBoxItem' children."},
        {"list box item in a panel", RefusalCode<VerticalPanel, ListBoxItem>,
            L"'ListBoxItem' elements can only be children of 'ListBox' elements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t first = 0;
        {
            const tesk_test::ApplicationScope application;
            ASSERT_TRUE(application.IsInitialized());
            first = c.refuse();
            ASSERT_LT(first, 0);
            EXPECT_STREQ(c.text, GetErrorMessage(first));
        }
        const tesk_test::ApplicationScope application;
        ASSERT_TRUE(application.IsInitialized());
        // Another class takes every code up to and including the old one.
        for (int32_t taken = 0; taken < -first; ++taken)
            ASSERT_LT(RegisterErrorMessage(L"registered by another class"), 0);
        const int32_t again = c.refuse();
        EXPECT_LT(again, 0);
        EXPECT_STREQ(c.text, GetErrorMessage(again));
        EXPECT_EQ(again, c.refuse()) << "registered once per application";
    }
}

}  // namespace
}  // namespace tesk
