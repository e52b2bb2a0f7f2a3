/*
 * Connects the root-window hooks to TestWindow: each hook finds the TestWindow behind the element
 * it is given and records the request in its journal.
 */
#include "tesk/core/tests/TestElements.h"

#include "tesk/core/elements/ElementPointers.h"

namespace tesk_test {

namespace {

// The result of QueryType is dereferenced unchecked, so the element has to be a TestWindow.
TestWindow& AsTestWindow(tesk::Element& window)
{
    return *static_cast<TestWindow*>(window.QueryType(TestWindow::GetClassTypeId()));
}

}  // namespace

ScopedTestWindowHooks::ScopedTestWindowHooks() : previous_(tesk::GetRootWindowHooks())
{
    tesk::RootWindowHooks hooks;
    hooks.windowTypeId = TestWindow::GetClassTypeId();
    hooks.requestLayout = [](tesk::Element& window) { AsTestWindow(window).RecordRequest("RequestLayout"); };
    hooks.postFakeMouseMove = [](tesk::Element& window) { AsTestWindow(window).RecordRequest("FakeMouseMove"); };
    // Unlike the other hooks, this one also carries out the request, so focus really moves after
    // the journal entry.
    hooks.setFocusElement = [](tesk::Element& window, tesk::Element* focus) {
        AsTestWindow(window).RecordRequest("SetFocusElement");
        tesk::SetFocusElement(focus);
    };
    hooks.setCapture = [](tesk::Element& window) { AsTestWindow(window).RecordRequest("NativeCapture"); };
    hooks.releaseCapture = [](tesk::Element& window) { AsTestWindow(window).RecordRequest("NativeRelease"); };
    tesk::InstallRootWindowHooks(hooks);
}

ScopedTestWindowHooks::~ScopedTestWindowHooks()
{
    tesk::InstallRootWindowHooks(previous_);
}

}  // namespace tesk_test
