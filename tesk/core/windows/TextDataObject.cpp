/*
 * Wraps one string as a COM data object that hands out its text in global memory.
 * CreateTextDataObject stores text and format through Initialize and returns the object with one
 * reference. GetData lets QueryGetData judge the request, then builds a new ANSI or UTF-16 block
 * for each successful call. The object deletes itself on its last Release, and a file-wide counter
 * follows constructions and destructions without any locking.
 */
#include "tesk/core/windows/TextDataObject.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace tesk {

namespace {

int32_t g_liveTextDataObjects = 0;

bool IsTextFormat(int32_t format)
{
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

}  // namespace

TextDataObject::TextDataObject() noexcept
{
#if !defined(_WIN64)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // The layout is asserted inside the constructor because the class is complete there and its
    // private members are accessible.
    static_assert(offsetof(TextDataObject, referenceCount_) == 4, "32-bit layout: after the interface");
    static_assert(offsetof(TextDataObject, format_) == 8, "32-bit layout");
    static_assert(offsetof(TextDataObject, text_) == 12, "32-bit layout");
    static_assert(sizeof(TextDataObject) == 16, "32-bit layout");
#pragma GCC diagnostic pop
#endif
    ++g_liveTextDataObjects;
}

TextDataObject::~TextDataObject()
{
    --g_liveTextDataObjects;
}

// Has to succeed before the object is handed out; on false the factory drops the object.
bool TextDataObject::Initialize(const wchar_t* text, int32_t format)
{
    format_ = format;
    return text_.Assign(text);
}

HRESULT STDMETHODCALLTYPE TextDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Both interfaces yield the same pointer, as COM identity requires. The added reference
    // belongs to the caller.
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TextDataObject::AddRef()
{
    return static_cast<ULONG>(++referenceCount_);
}

ULONG STDMETHODCALLTYPE TextDataObject::Release()
{
    // The count is kept in a local because referenceCount_ is gone once the object has deleted
    // itself.
    const LONG count = --referenceCount_;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

bool TextDataObject::ServesFormat(CLIPFORMAT format) const
{
    if (IsTextFormat(format_))
        return IsTextFormat(format);
    return format == format_;
}

HRESULT STDMETHODCALLTYPE TextDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    if (format->lindex != -1)
        return DV_E_LINDEX;
    // tymed is a bit mask of media the caller accepts: TYMED_HGLOBAL | TYMED_ISTREAM passes,
    // TYMED_ISTREAM alone does not.
    if ((format->tymed & TYMED_HGLOBAL) == 0)
        return DV_E_TYMED;
    if (!ServesFormat(format->cfFormat))
        return DV_E_FORMATETC;
    return S_OK;
}

HGLOBAL TextDataObject::MakeAnsiBlock() const
{
    // Length -1 makes the count include the terminator, so "abc" needs 4 bytes. The second call
    // converts with the same arguments, so its result fits the block.
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, text_.CStr() ? text_.CStr() : L"", -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, static_cast<SIZE_T>(bytes));
    if (!block)
        return nullptr;
    void* memory = GlobalLock(block);
    const int written = memory ? WideCharToMultiByte(CP_ACP, 0, text_.CStr() ? text_.CStr() : L"", -1,
                                     static_cast<char*>(memory), bytes, nullptr, nullptr)
                               : 0;
    if (memory)
        GlobalUnlock(block);
    // Reached when either the lock or the conversion failed; the block has no other holder yet, so
    // it is freed here.
    if (written <= 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

HGLOBAL TextDataObject::MakeUnicodeBlock() const
{
    // One extra unit for the terminator: "abc" gives 4 units, or 8 bytes.
    const SIZE_T units = static_cast<SIZE_T>(text_.GetLength()) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, units * sizeof(wchar_t));
    if (!block)
        return nullptr;
    // A fixed block's handle is its address.
    auto* memory = static_cast<wchar_t*>(static_cast<void*>(block));
    // Empty text skips the copy, so CStr() is not read when it may be null.
    if (units > 1)
        std::memcpy(memory, text_.CStr(), (units - 1) * sizeof(wchar_t));
    memory[units - 1] = L'\0';
    return block;
}

HRESULT STDMETHODCALLTYPE TextDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!medium)
        return E_INVALIDARG;
    const HRESULT usable = QueryGetData(format);
    if (usable != S_OK)
        return usable;
    // A format other than CF_TEXT, including a custom one, receives UTF-16.
    const HGLOBAL block = format->cfFormat == CF_TEXT ? MakeAnsiBlock() : MakeUnicodeBlock();
    if (!block)
        return STG_E_MEDIUMFULL;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no release object, the receiver owns the block and ReleaseStgMedium frees it, which is
    // why each call needs its own block.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TextDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE TextDataObject::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out)
{
    if (!in || !out)
        return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE TextDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TextDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC** enumerator)
{
    // The output is cleared even though the call fails, so the caller is not left with a stale
    // pointer.
    if (enumerator)
        *enumerator = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TextDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE TextDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE TextDataObject::EnumDAdvise(IEnumSTATDATA** enumerator)
{
    if (enumerator)
        *enumerator = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

TextDataObject* CreateTextDataObject(const wchar_t* text, int32_t format)
{
    auto* object = new (std::nothrow) TextDataObject();
    if (object && !object->Initialize(text, format)) {
        // Drops the initial reference from 1 to 0, which deletes the object; the private
        // destructor rules out a plain delete here.
        object->Release();
        return nullptr;
    }
    return object;
}

int32_t GetLiveTextDataObjectCount()
{
    return g_liveTextDataObjects;
}

}  // namespace tesk
