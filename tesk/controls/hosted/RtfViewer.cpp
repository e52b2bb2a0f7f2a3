/*
 * Streams an RTF document, found through a resource id, into a read-only rich edit control. A new
 * id and a new control window both end in LoadDocument, which returns early while there is no
 * window, so the two may arrive in either order. A load fetches the bytes, then lets EM_STREAMIN
 * pull them through ReadStreamBytes.
 */
#include "tesk/controls/hosted/RtfViewer.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/RichEditLibrary.h"
#include "tesk/core/elements/PropertyAdapters.h"
#include "tesk/core/elements/PropertyEntry.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace tesk {

namespace {

const PropertyEntry kRtfViewerProperties[] = {
    MakeProperty<TextAdapter, &RtfViewer::SetRtfFile, &RtfViewer::GetRtfFile>(L"RtfFile"),
};
constexpr PropertyTable kRtfViewerPropertyTable = MakePropertyTable(kRtfViewerProperties);

// What EM_STREAMIN still has to read of the loaded bytes.
struct StreamReadState {
    const BYTE* data;
    LONG size;
    // Counts down while data and size stay fixed, so the next unread byte is at size - remaining.
    LONG remaining;
};

DWORD CALLBACK ReadStreamBytes(DWORD_PTR cookie, LPBYTE buffer, LONG requested, LONG* delivered)
{
    auto* state = reinterpret_cast<StreamReadState*>(cookie);
    // With 10000 bytes and requests of 4096 the calls deliver 4096, 4096, 1808 and then 0, and a
    // count of 0 ends the stream.
    const LONG count = std::max<LONG>(0, std::min(requested, state->remaining));
    if (count > 0)
        std::memcpy(buffer, state->data + (state->size - state->remaining), static_cast<size_t>(count));
    state->remaining -= count;
    *delivered = count;
    return 0;
}

}  // namespace

RtfViewer::RtfViewer() : HwndControl(L"RichEdit20W")
{
    LoadRichEditWindowClass();
}

TESK_DEFINE_REGISTERED_ELEMENT_TYPE(RtfViewer, HwndControl);
TESK_DEFINE_ELEMENT_PROPERTIES(RtfViewer, HwndControl, kRtfViewerPropertyTable);

int32_t RtfViewer::SetRtfFile(const wchar_t* id)
{
    const wchar_t* text = id ? id : L"";
    // An unchanged id does not load again; null counts as the empty id.
    if (StrEquals(text, rtfFile_.CStr()))
        return kErrorNone;
    if (!rtfFile_.Assign(text))
        return kErrorOutOfMemory;
    LoadDocument();
    return kErrorNone;
}

void RtfViewer::OnHostWindowChanged()
{
    HwndControl::OnHostWindowChanged();
    LoadDocument();
}

uint32_t RtfViewer::GetControlStyle() const
{
    return ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL;
}

bool RtfViewer::UsesLeftScrollBarInRtl() const
{
    return true;
}

void RtfViewer::LoadDocument()
{
    const HWND control = GetControlWindow();
    if (!control)
        return;
    // The location is only needed to find the bytes; the bytes live until the
    // control has read them.
    std::unique_ptr<ResourceData> bytes;
    {
        const ResourceLocation location(rtfFile_.CStr());
        bytes.reset(new (std::nothrow) ResourceData(location, kMarkupResourceType));
    }
    // Missing bytes become a stream of size 0, which still runs, so the previous document is
    // cleared instead of staying on show.
    const BYTE* data = bytes ? static_cast<const BYTE*>(bytes->GetData()) : nullptr;
    const LONG size = data ? bytes->GetSize() : 0;
    // The text limit also applies to RTF streamed in, so it has to be raised before the stream
    // starts.
    SendMessageW(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    StreamReadState state {data, size, size};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    stream.dwError = 0;
    stream.pfnCallback = &ReadStreamBytes;
    // Without SFF_SELECTION the stream replaces the whole content. SendMessageW returns after the
    // last callback, so the state on this stack and the bytes outlive their use.
    SendMessageW(control, EM_STREAMIN, SF_RTF | SFF_PLAINRTF, reinterpret_cast<LPARAM>(&stream));
}

}  // namespace tesk
