/*
 * Forwards OLE drags over a hosted control to the framework window that contains it. DragEnter
 * keeps the data object, DragOver asks the host window for an effect, and DragLeave or Drop ends
 * the drag and lets the data go. The owner and its host window are looked up afresh on each call,
 * because either can disappear during a drag; the effect is then zero, meaning no drop.
 */
#include "tesk/controls/hosted/ChildHwndDropTargetProxy.h"

#include "tesk/controls/hosted/ChildHwnd.h"
#include "tesk/core/windows/WindowBase.h"

namespace tesk {

namespace {

int32_t g_liveProxies = 0;

Point ToPoint(POINTL point)
{
    return Point(point.x, point.y);
}

}  // namespace

ChildHwndDropTargetProxy::ChildHwndDropTargetProxy(ChildHwnd* owner) noexcept : owner_(owner)
{
    ++g_liveProxies;
}

ChildHwndDropTargetProxy::~ChildHwndDropTargetProxy()
{
    --g_liveProxies;
}

int32_t GetLiveChildHwndDropTargetCount()
{
    return g_liveProxies;
}

HRESULT STDMETHODCALLTYPE ChildHwndDropTargetProxy::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDropTarget)
        return E_NOINTERFACE;
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE ChildHwndDropTargetProxy::AddRef()
{
    return static_cast<ULONG>(++referenceCount_);
}

ULONG STDMETHODCALLTYPE ChildHwndDropTargetProxy::Release()
{
    const LONG count = --referenceCount_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE ChildHwndDropTargetProxy::DragEnter(
    IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (effect)
        *effect = 0;
    // OLE hands over the data object only on entry and on the drop, so it is kept for the DragOver
    // calls between them.
    data_.Assign(data);
    return DragOver(keyState, point, effect);
}

HRESULT STDMETHODCALLTYPE ChildHwndDropTargetProxy::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return S_OK;
    *effect = 0;
    if (!data_ || !owner_)
        return S_OK;
    if (WindowBase* host = owner_->GetHostWindow()) {
        *effect = host->OnDragOver(
            data_.Get(), 0, ModifierKeysFromKeyState(keyState), MouseButtonsFromKeyState(keyState), ToPoint(point));
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ChildHwndDropTargetProxy::DragLeave()
{
    if (data_ && owner_) {
        if (WindowBase* host = owner_->GetHostWindow())
            host->ClearDropTargetElement();
    }
    data_.Assign(nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ChildHwndDropTargetProxy::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    DWORD result = 0;
    // Uses the object passed with the drop, not the one kept since DragEnter.
    if (data && owner_) {
        if (WindowBase* host = owner_->GetHostWindow()) {
            result = host->OnDrop(
                data, ModifierKeysFromKeyState(keyState), MouseButtonsFromKeyState(keyState), 0, ToPoint(point));
        }
    }
    if (effect)
        *effect = result;
    // OLE sends no DragLeave after a drop, so the kept reference has to be released here.
    data_.Assign(nullptr);
    return S_OK;
}

}  // namespace tesk
