#pragma once

// The OLE drop target of one hosted control: OLE calls it for drags over the
// control, and it hands them to the framework window that hosts the control,
// which finds the element under the mouse as it does for its own client area.
// The ChildHwnd holds one reference and clears the owner when it lets go; OLE
// may hold more, and calls after that find no owner and do nothing. UI thread
// only (plain reference count).

#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <oleidl.h>

#include <cstdint>

namespace tesk {

class ChildHwnd;

class ChildHwndDropTargetProxy final : public IDropTarget {
public:
    explicit ChildHwndDropTargetProxy(ChildHwnd* owner) noexcept;
    ChildHwndDropTargetProxy(const ChildHwndDropTargetProxy&) = delete;
    ChildHwndDropTargetProxy& operator=(const ChildHwndDropTargetProxy&) = delete;

    void ClearOwner() { owner_ = nullptr; }
    ChildHwnd* GetOwner() const { return owner_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // Every call answers S_OK.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    ~ChildHwndDropTargetProxy();

    LONG referenceCount_ = 0;
    ChildHwnd* owner_;
    ComPointer<IDataObject> data_;  // from DragEnter to DragLeave or Drop
};

// Proxies alive now: one that outlives its control shows a missed revoke.
int32_t GetLiveChildHwndDropTargetCount();

}  // namespace tesk
