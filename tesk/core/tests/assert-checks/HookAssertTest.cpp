// Built with the element model's hook users compiled with assertions on (see
// CMakeLists.txt): an element that holds a tooltip window or an accessibility
// proxy when the hooks that let it go have been taken away stops the program.
#include "tesk/core/accessibility/AccessibilityProxy.h"
#include "tesk/core/elements/AccessibilityHooks.h"
#include "tesk/core/elements/Panel.h"
#include "tesk/core/elements/ToolTip.h"
#include "tesk/core/elements/ToolTipWindowHooks.h"
#include "tesk/testsupport/ApplicationScope.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tesk {
namespace {

class AccessiblePanel : public Panel {
public:
    bool IsAccessible() const override { return true; }
};

// An element that holds the object, the hooks removed (or not), then the
// element deleted.
void DeleteTooltipWindowOwner(bool removeHooks)
{
    const tesk_test::ApplicationScope application;
    auto* owner = new Panel;
    owner->SetToolTip(new ToolTip);
    owner->TrackToolTip(Point(5, 5));
    if (!owner->GetToolTipWindow())
        return;
    if (removeHooks)
        InstallToolTipWindowHooks(ToolTipWindowHooks());
    delete owner;
}

void DeleteProxyHolder(bool removeHooks)
{
    auto* element = new AccessiblePanel;
    AccessibilityProxy* proxy = element->GetAccessibilityProxy();
    if (!proxy)
        return;
    if (removeHooks)
        InstallAccessibilityHooks(AccessibilityHooks());
    delete element;
    proxy->Release();
}

TEST(HookAssertDeathTest, AnElementLettingGoWithoutItsHooksStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*run)(bool removeHooks);
        const char* message;
    };
    const Case cases[] = {
        {"tooltip window", DeleteTooltipWindowOwner, "no tooltip window hooks are installed"},
        {"accessibility proxy", DeleteProxyHolder, "no accessibility hooks are installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the hooks in place the same steps end normally.
        EXPECT_EXIT(
            {
                c.run(false);
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_DEATH(c.run(true), c.message);
    }
}

}  // namespace
}  // namespace tesk
