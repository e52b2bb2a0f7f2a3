/*
 * Walks the element type registry once the controls are installed and checks that each entry's
 * name, type id and window flag agree with the element its factory makes. The walk ends at the
 * first index without an entry, so a newly registered type is covered with no change here.
 */
#include "tesk/controls/ControlsInstall.h"

#include "tesk/core/elements/Element.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/windows/WindowBase.h"
#include "tesk/testsupport/ApplicationScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace tesk {
namespace {

// Every type markup can name creates an element that reports that name and
// that type id, and only the window types are windows.
TEST(ControlsInstall, EveryRegisteredTypeCreatesAnElementOfThatType)
{
    InstallControls();
    tesk_test::ApplicationScope application;
    ASSERT_TRUE(application.IsInitialized());
    ASSERT_GT(GetElementTypeCount(), 0);

    std::set<int32_t> typeIds;
    for (int32_t i = 0; const ElementTypeEntry* entry = GetElementTypeEntry(i); ++i) {
        const wchar_t* name = entry->name.CStr();
        SCOPED_TRACE(testing::Message() << std::wstring(name));
        EXPECT_TRUE(typeIds.insert(entry->typeId).second) << "each type has its own id";
        std::unique_ptr<Element> element(entry->factory());
        // The element is the test's to delete, which happens before the next entry is tried.
        ASSERT_NE(nullptr, element);
        EXPECT_STREQ(name, element->GetTypeName());
        EXPECT_EQ(entry->typeId, element->GetTypeId());
        EXPECT_EQ(element.get(), element->QueryType(entry->typeId));
        EXPECT_EQ(element.get(), element->QueryType(Element::GetClassTypeId()));
        // Checks both directions: a window type without the flag fails, and so does a flagged
        // element that is no window.
        EXPECT_EQ(entry->isWindow, element->QueryType(WindowBase::GetClassTypeId()) != nullptr);
    }
}

}  // namespace
}  // namespace tesk
