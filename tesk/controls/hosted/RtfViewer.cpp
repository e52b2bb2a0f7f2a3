#include "tesk/controls/hosted/RtfViewer.h"

#include "tesk/base/TextFunctions.h"
#include "tesk/controls/text/RichEditLibrary.h"
#include "tesk/core/elements/ElementCounters.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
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
    LONG remaining;
};

DWORD CALLBACK ReadStreamBytes(DWORD_PTR cookie, LPBYTE buffer, LONG requested, LONG* delivered)
{
    auto* state = reinterpret_cast<StreamReadState*>(cookie);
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

int32_t RtfViewer::GetClassTypeId()
{
    static int32_t typeId = 0;
    return AllocateTypeIdOnce(typeId);
}

Element* RtfViewer::Create()
{
    return new (std::nothrow) RtfViewer;
}

void RtfViewer::Register()
{
    RegisterElementType(L"RtfViewer", GetClassTypeId(), &RtfViewer::Create, false);
}

const wchar_t* RtfViewer::GetTypeName() const
{
    return L"RtfViewer";
}

int32_t RtfViewer::GetTypeId() const
{
    return GetClassTypeId();
}

Element* RtfViewer::QueryType(int32_t typeId)
{
    return typeId == GetClassTypeId() ? this : HwndControl::QueryType(typeId);
}

int32_t RtfViewer::SetProperty(const wchar_t* name, const wchar_t* text)
{
    if (const PropertyEntry* entry = FindPropertyEntry(kRtfViewerPropertyTable, name))
        return entry->set(*this, text);
    return HwndControl::SetProperty(name, text);
}

void RtfViewer::EnumPropertyNames(PointerArray& names)
{
    AppendPropertyNames(kRtfViewerPropertyTable, names);
    HwndControl::EnumPropertyNames(names);
}

bool RtfViewer::GetProperty(const wchar_t* name, WideString& out)
{
    if (const PropertyEntry* entry = FindReadablePropertyEntry(kRtfViewerPropertyTable, name))
        return entry->get(*this, out);
    return HwndControl::GetProperty(name, out);
}

int32_t RtfViewer::SetRtfFile(const wchar_t* id)
{
    const wchar_t* text = id ? id : L"";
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
    const BYTE* data = bytes ? static_cast<const BYTE*>(bytes->GetData()) : nullptr;
    const LONG size = data ? bytes->GetSize() : 0;
    SendMessageW(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    StreamReadState state {data, size, size};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    stream.dwError = 0;
    stream.pfnCallback = &ReadStreamBytes;
    SendMessageW(control, EM_STREAMIN, SF_RTF | SFF_PLAINRTF, reinterpret_cast<LPARAM>(&stream));
}

}  // namespace tesk
