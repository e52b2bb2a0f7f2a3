/*
 * Creates the test window on its own window class, paints the probe element, and empties or counts
 * this thread's message queue.
 */
#include "tesk/core/tests/TestFrameWindow.h"

#include "tesk/core/graphics/DrawingPrimitives.h"

namespace tesk_test {

namespace {

// Without CS_DBLCLKS Windows would send no double-click messages, and the double-click handlers
// would not be reached.
tesk::FrameworkWindowClass g_testWindowClass(L"__Tesk_WndClass_TestFrameWindow", &tesk::WindowBaseWndProc, CS_DBLCLKS);

}  // namespace

bool TestFrameWindow::Create(DWORD style, DWORD extendedStyle)
{
    return CreateFrameworkWindow(g_testWindowClass.Get(), nullptr, style, extendedStyle);
}

void ProbeElement::Paint(HDC dc, const tesk::Rect* clip, bool)
{
    // A null clip is stored as a rectangle of -1 values, so clips has one entry for each paint
    // call.
    clips.push_back(clip ? *clip : tesk::Rect(-1, -1, -1, -1));
    tesk::Rect content;
    GetContentRect(content);
    if (content.Intersects(clip))
        tesk::FillSolidRect(dc, content, tesk::ColorValue(static_cast<int32_t>(color_)));
}

void PumpMessages()
{
    MSG message;
    // The null window means any window of this thread. Messages posted while dispatching are taken
    // too, so the loop ends only when nothing is waiting.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int CountQueuedMessages(HWND window, UINT message)
{
    // Take them out and put them back in the same order.
    std::vector<MSG> taken;
    MSG item;
    while (PeekMessageW(&item, window, message, message, PM_REMOVE))
        taken.push_back(item);
    for (const MSG& queued : taken)
        PostMessageW(queued.hwnd, queued.message, queued.wParam, queued.lParam);
    return static_cast<int>(taken.size());
}

}  // namespace tesk_test
