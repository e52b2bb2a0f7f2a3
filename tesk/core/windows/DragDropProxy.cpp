/*
 * Passes OLE's drag and drop calls on to the window that owns the proxy, and runs the drags that
 * start from it. As a target, DragEnter keeps the data object, DragOver and Drop ask the owner for
 * an effect, and DragLeave or Drop lets the data object go. As a source, DoDragDrop records the
 * buttons that began the drag and QueryContinueDrag ends it once they are up. The owner is looked
 * up afresh on each target call that needs it, because it may have gone since the last one.
 */
#include "tesk/core/windows/DragDropProxy.h"

#include "tesk/core/runtime/Geometry.h"
#include "tesk/core/windows/WindowBase.h"

#include <cstddef>

namespace tesk {

namespace {

int32_t g_liveProxies = 0;

Point ToPoint(POINTL point)
{
    return Point(point.x, point.y);
}

// The effect word is an in/out parameter: on entry it holds what the source
// allows; the answer is what the target would do.
DWORD TakeAllowedEffects(DWORD* effect)
{
    if (!effect)
        return 0;
    // Read before it is zeroed, as one word carries both directions. With the zero in place, a
    // caller that returns early reports that nothing would be dropped.
    const DWORD allowed = *effect;
    *effect = 0;
    return allowed;
}

}  // namespace

DragDropProxy::DragDropProxy() noexcept
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Two interface pointers of 4 bytes each put the count at 8; four 4-byte fields from there end
    // at 24.
    static_assert(offsetof(DragDropProxy, referenceCount_) == 8, "32-bit layout: after the two interfaces");
    static_assert(offsetof(DragDropProxy, owner_) == 12, "32-bit layout");
    static_assert(offsetof(DragDropProxy, draggingButtons_) == 16, "32-bit layout");
    static_assert(offsetof(DragDropProxy, data_) == 20, "32-bit layout");
    static_assert(sizeof(DragDropProxy) == 24, "32-bit layout");
#pragma GCC diagnostic pop
#endif
    ++g_liveProxies;
}

DragDropProxy::~DragDropProxy()
{
    --g_liveProxies;
}

WindowBase* DragDropProxy::GetLiveOwner() const
{
    // An owner can still be set after its window is gone, so both are checked.
    return owner_ && owner_->GetWindow() ? owner_ : nullptr;
}

HRESULT STDMETHODCALLTYPE DragDropProxy::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // COM identity needs one fixed answer for IUnknown, so it shares the drop source's pointer.
    // The drop target's pointer is a different address within the same object.
    if (iid == IID_IUnknown || iid == IID_IDropSource) {
        *object = static_cast<IDropSource*>(this);
    } else if (iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE DragDropProxy::AddRef()
{
    // The count starts at 0, so whoever creates the proxy must take the first reference.
    return static_cast<ULONG>(++referenceCount_);
}

ULONG STDMETHODCALLTYPE DragDropProxy::Release()
{
    // Held in a local because the member is gone after the delete.
    const LONG count = --referenceCount_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE DragDropProxy::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    // The drag goes on while at least one of the starting buttons is down. Other buttons don't
    // count.
    if (MouseButtonsFromKeyState(keyState) & draggingButtons_)
        return S_OK;
    return DRAGDROP_S_DROP;
}

HRESULT STDMETHODCALLTYPE DragDropProxy::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

HRESULT STDMETHODCALLTYPE DragDropProxy::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    // OLE passes the data object on entry but not on later moves, so it is kept. It must be set
    // before DragOver, which does nothing without it.
    data_.Assign(data);
    return DragOver(keyState, point, effect);
}

HRESULT STDMETHODCALLTYPE DragDropProxy::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    const DWORD allowed = TakeAllowedEffects(effect);
    WindowBase* owner = GetLiveOwner();
    if (!data_ || !owner || !effect)
        return S_OK;
    try {
        *effect = owner->OnDragOver(data_.Get(), allowed, ModifierKeysFromKeyState(keyState),
            MouseButtonsFromKeyState(keyState), ToPoint(point));
    } catch (...) {
        // No exception may reach OLE's drag loop.
        *effect = 0;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DragDropProxy::DragLeave()
{
    if (data_) {
        if (WindowBase* owner = GetLiveOwner()) {
            try {
                owner->ClearDropTargetElement();
            } catch (...) {
                // No exception may reach OLE's drag loop.
            }
        }
    }
    data_.Assign(nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DragDropProxy::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    const DWORD allowed = TakeAllowedEffects(effect);
    WindowBase* owner = GetLiveOwner();
    if (data && owner && effect) {
        try {
            *effect = owner->OnDrop(
                data, ModifierKeysFromKeyState(keyState), MouseButtonsFromKeyState(keyState), allowed, ToPoint(point));
        } catch (...) {
            // No exception may reach OLE's drag loop.
            *effect = 0;
        }
    }
    // Let go whether or not the owner took the drop; the call above uses the argument, not this
    // copy.
    data_.Assign(nullptr);
    return S_OK;
}

DWORD DragDropProxy::DoDragDrop(IDataObject* data, int32_t buttons, DWORD allowedEffects)
{
    // Nonzero buttons also mark a running drag, which is how a second one is refused.
    if (!data || buttons == 0 || draggingButtons_ != 0)
        return 0;
    // Neither may go away while the modal loop runs, whatever the elements
    // do meanwhile.
    const ComPointer<IDropSource> self(GetDropSource());
    const ComPointer<IDataObject> dataHold(data);
    // Set before the loop starts: with no buttons recorded, the first QueryContinueDrag without
    // Escape would drop at once.
    draggingButtons_ = buttons;
    DWORD effect = 0;
    ::DoDragDrop(data, GetDropSource(), allowedEffects, &effect);
    draggingButtons_ = 0;
    return effect;
}

int32_t GetLiveDragDropProxyCount()
{
    return g_liveProxies;
}

}  // namespace tesk
