#pragma once

// The OLE face of one framework window: the drop source of drags started from
// the window and the drop target registered for it. The target side hands
// everything to the window, which finds the element under the mouse. The
// window holds one reference and clears the owner when it lets go; OLE may
// hold further references, and calls that arrive after that find no window
// and do nothing. UI thread only (plain reference count).

#include "tesk/core/runtime/ComPointer.h"

#include <windows.h>
#include <oleidl.h>

#include <cstdint>

namespace tesk {

class WindowBase;

class DragDropProxy final : public IDropSource, public IDropTarget {
public:
    DragDropProxy() noexcept;
    DragDropProxy(const DragDropProxy&) = delete;
    DragDropProxy& operator=(const DragDropProxy&) = delete;

    void SetOwner(WindowBase* owner) { owner_ = owner; }
    WindowBase* GetOwner() const { return owner_; }
    IDropTarget* GetDropTarget() { return this; }
    IDropSource* GetDropSource() { return this; }
    int32_t GetDraggingButtons() const { return draggingButtons_; }

    // The system's modal drag with this proxy as the drop source; the effect
    // it reports, or 0 without a data object or buttons, or while a drag
    // through this proxy already runs.
    DWORD DoDragDrop(IDataObject* data, int32_t buttons, DWORD allowedEffects);

    // IUnknown (shared by both faces).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDropSource.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;
    // IDropTarget; every call answers S_OK.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    ~DragDropProxy();

    // The owner when it still has a window.
    WindowBase* GetLiveOwner() const;

    LONG referenceCount_ = 0;
    WindowBase* owner_ = nullptr;
    int32_t draggingButtons_ = 0;
    ComPointer<IDataObject> data_;  // from DragEnter to DragLeave or Drop
};

// Proxies alive now.
int32_t GetLiveDragDropProxyCount();

}  // namespace tesk
