// WindowBase: the window as OLE drop target and drag source, and the loop that
// tells a click from the start of a drag.
#include "tesk/core/elements/ElementEvents.h"
#include "tesk/core/elements/ElementPointers.h"
#include "tesk/core/runtime/ComPointer.h"
#include "tesk/core/windows/DragData.h"
#include "tesk/core/windows/DragDropProxy.h"
#include "tesk/core/windows/TextDataObject.h"
#include "tesk/core/windows/WindowBase.h"

#include <new>

namespace tesk {

namespace {

// Copy, move, link and scroll: what an element may answer when the source
// named no effects.
constexpr DWORD kAnyDropEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK | DROPEFFECT_SCROLL;

DWORD EffectMask(DWORD allowedEffects)
{
    return allowedEffects != 0 ? allowedEffects : kAnyDropEffect;
}

// The elements' drag operations take the OLE key state.
DWORD KeyStateFrom(int32_t modifiers, int32_t buttons)
{
    DWORD keyState = 0;
    if (modifiers & 1)
        keyState |= MK_CONTROL;
    if (modifiers & 2)
        keyState |= MK_SHIFT;
    if (modifiers & 4)
        keyState |= MK_ALT;
    if (buttons & 1)
        keyState |= MK_LBUTTON;
    if (buttons & 2)
        keyState |= MK_RBUTTON;
    if (buttons & 4)
        keyState |= MK_MBUTTON;
    return keyState;
}

Point ScreenToClientPoint(HWND window, Point point)
{
    if (window)
        ScreenToClient(window, &point);
    return point;
}

UINT ButtonUpMessage(int32_t buttons)
{
    switch (buttons) {
    case 1:
        return WM_LBUTTONUP;
    case 2:
        return WM_RBUTTONUP;
    case 4:
        return WM_MBUTTONUP;
    default:
        return 0;
    }
}

bool IsEscapeKey(const MSG& message)
{
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam == VK_ESCAPE;
}

}  // namespace

void WindowBase::RegisterDropTarget()
{
    const HWND window = GetWindow();
    if (dropProxy_ || !window)
        return;
    dropProxy_ = new (std::nothrow) DragDropProxy();
    if (!dropProxy_)
        return;
    dropProxy_->SetOwner(this);
    dropProxy_->AddRef();
    // Fails without OleInitialize on this thread; the window works on
    // without drops.
    if (FAILED(RegisterDragDrop(window, dropProxy_->GetDropTarget())))
        ReleaseDropTarget();
}

void WindowBase::ReleaseDropTarget()
{
    if (!dropProxy_)
        return;
    // Cleared first: OLE may keep the proxy a while and call it late.
    dropProxy_->SetOwner(nullptr);
    DragDropProxy* proxy = dropProxy_;
    dropProxy_ = nullptr;
    proxy->Release();
}

void WindowBase::RevokeDropTarget()
{
    // Only a held proxy was registered: a failed registration let go of it.
    const HWND window = GetWindow();
    if (dropProxy_ && window)
        RevokeDragDrop(window);
}

DWORD WindowBase::OnDragOver(
    IDataObject* data, DWORD allowedEffects, int32_t modifiers, int32_t buttons, Point screenPoint)
{
    const Point client = ScreenToClientPoint(GetWindow(), screenPoint);
    Element* target = HitTestClient(client);
    if (!target)
        return 0;
    const DWORD mask = EffectMask(allowedEffects);
    DWORD effect = mask;
    const auto answer = static_cast<DWORD>(
        UpdateDropTargetElement(data, KeyStateFrom(modifiers, buttons), client.x, client.y, &effect, target));
    return answer & mask;
}

DWORD WindowBase::OnDrop(IDataObject* data, int32_t modifiers, int32_t buttons, DWORD allowedEffects, Point screenPoint)
{
    const Point client = ScreenToClientPoint(GetWindow(), screenPoint);
    // The same element DragOver showed the drag over: a captured element
    // elsewhere in the window must not take the drop.
    Element* target = HitTestClient(client);
    DWORD answer = 0;
    if (target) {
        const DWORD mask = EffectMask(allowedEffects);
        DWORD effect = mask;
        answer = static_cast<DWORD>(
                     BubbleDrop(data, KeyStateFrom(modifiers, buttons), client.x, client.y, &effect, target)) &
            mask;
    }
    // OLE sends no DragLeave after a drop: the chain that heard DragEnter
    // hears that the drag is over.
    ClearDropTargetElement();
    return answer;
}

void WindowBase::ClearDropTargetElement()
{
    DWORD effect = 0;
    UpdateDropTargetElement(nullptr, 0, 0, 0, &effect, nullptr);
}

DWORD WindowBase::DoDragDrop(IDataObject* data, int32_t buttons, DWORD allowedEffects)
{
    if (!data || !dropProxy_)
        return 0;
    return dropProxy_->DoDragDrop(data, buttons, allowedEffects);
}

DWORD Element::DoDragDrop(IDataObject* data, int32_t buttons, DWORD allowedEffects)
{
    WindowBase* window = GetRoot()->AsWindowBase();
    if (!data || !window)
        return 0;
    return window->DoDragDrop(data, buttons, allowedEffects);
}

DWORD Element::DoDragDropText(const wchar_t* text, int32_t buttons, DWORD allowedEffects, int32_t format)
{
    ComPointer<IDataObject> data;
    *data.Put() = CreateTextDataObject(text, format);
    return DoDragDrop(data.Get(), buttons, allowedEffects);
}

void WindowBase::RunDragDetectLoop(int32_t buttons, Element* element)
{
    if (!element || (GetMouseButtons() & buttons) == 0)
        return;
    if (!element->GetOwnHwnd() && !element->GetHostWindow())
        return;
    if (!element->SetCapture())
        return;

    const DWORD position = GetMessagePos();
    const int32_t x = static_cast<short>(LOWORD(position));
    const int32_t y = static_cast<short>(HIWORD(position));
    const int32_t dragWidth = GetSystemMetrics(SM_CXDRAG);
    const int32_t dragHeight = GetSystemMetrics(SM_CYDRAG);
    const RECT dragRect {x - dragWidth, y - dragHeight, x + dragWidth, y + dragHeight};
    const UINT buttonUp = ButtonUpMessage(buttons);

    bool quit = false;
    int quitCode = 0;
    bool started = false;
    // The element may be deleted by a message dispatched here; its capture
    // pointer is cleared then, so the pointer is compared, never followed.
    while (GetCaptureElement() == element) {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            quit = true;
            quitCode = static_cast<int>(message.wParam);
            break;
        }
        if (IsEscapeKey(message))
            break;
        const bool ends = message.message == WM_CAPTURECHANGED || (buttonUp != 0 && message.message == buttonUp);
        const bool outside = !ends && !PtInRect(&dragRect, message.pt);
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (ends)
            break;
        if (outside) {
            started = true;
            break;
        }
    }

    // Only an element that still holds the capture is known to be alive.
    const bool alive = GetCaptureElement() == element;
    if (alive)
        element->ReleaseCapture();
    if (quit) {
        PostQuitMessage(quitCode);
        return;
    }
    if (!started || !alive)
        return;

    DragData data;
    DWORD effect = 0;
    const DWORD allowed = element->GetDragData(&data, static_cast<DWORD>(buttons));
    if (allowed != 0) {
        if (IDataObject* object = data.GetDataObject())
            effect = element->DoDragDrop(object, buttons, allowed);
        else if (data.GetFormat() != 0)
            effect = element->DoDragDropText(data.GetText().CStr(), buttons, allowed, data.GetFormat());
    }
    element->OnDragFinished(static_cast<DWORD>(buttons), effect);
}

}  // namespace tesk
