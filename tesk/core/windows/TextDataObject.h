#pragma once

// A minimal OLE data object that carries one text: it serves CF_TEXT and
// CF_UNICODETEXT when made with either of them, otherwise only its own
// format (as UTF-16 text). It never enumerates its formats and keeps no
// advise sinks. UI thread only (plain reference count).

#include "tesk/base/WideString.h"

#include <windows.h>
#include <objidl.h>

#include <cstdint>

namespace tesk {

class TextDataObject final : public IDataObject {
public:
    TextDataObject() noexcept;
    TextDataObject(const TextDataObject&) = delete;
    TextDataObject& operator=(const TextDataObject&) = delete;

    bool Initialize(const wchar_t* text, int32_t format);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) override;

private:
    ~TextDataObject();

    bool ServesFormat(CLIPFORMAT format) const;
    HGLOBAL MakeAnsiBlock() const;
    HGLOBAL MakeUnicodeBlock() const;

    LONG referenceCount_ = 1;
    int32_t format_ = 0;
    WideString text_;
};

// A new object holding one reference for the caller; null when out of memory.
TextDataObject* CreateTextDataObject(const wchar_t* text, int32_t format);
// Text data objects alive now.
int32_t GetLiveTextDataObjectCount();

}  // namespace tesk
