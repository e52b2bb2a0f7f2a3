/*
 * Describes the binary contract between a windowless text host and the system's rich edit engine.
 * The host implements ITextHost and is passed to CreateTextServices; the object that comes back is
 * queried for ITextServices, through which messages, measuring and drawing go. During creation and
 * later calls the engine calls back into the host for formats, the client rectangle and property
 * bits, so the host must be able to answer before the services are created. Slot order, parameter
 * types and calling convention must match the system's library, because the compiler cannot check
 * them against it.
 */
#pragma once

// The windowless rich edit interfaces, declared here because the toolchain's
// headers do not declare their calling convention reliably. Apart from the
// IUnknown methods (stdcall), both interfaces are called with thiscall on
// 32-bit Windows, as the system's text services are built; on x64 there is
// only one convention.

#include <windows.h>
#include <imm.h>
#include <richedit.h>
#include <unknwn.h>

#include <cstdint>

#if defined(__i386__) || defined(_M_IX86)
// thiscall passes the object pointer in the ecx register and not on the stack. On 32-bit Windows,
// a method declared without this macro would take its arguments from the wrong places and leave
// the stack unbalanced.
#define TESK_TEXT_SERVICES_CALL __thiscall
#else
#define TESK_TEXT_SERVICES_CALL
#endif

namespace tesk {

// {C5BDD8D0-D26E-11CE-A89E-00AA006CADC5}
constexpr GUID kIidTextHost = {0xC5BDD8D0, 0xD26E, 0x11CE, {0xA8, 0x9E, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
// {8D33F740-CF58-11CE-A89D-00AA006CADC5}
constexpr GUID kIidTextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};

// Bits the host reports from TxGetPropertyBits and announces through OnTxPropertyBitsChange when
// they change. They combine with OR: rich text, multi-line and word wrap give 0x1 | 0x2 | 0x400 =
// 0x403.
enum TextHostPropertyBit : DWORD {
    kTextBitRichText = 0x1,
    kTextBitMultiLine = 0x2,
    kTextBitShowAccelerator = 0x8,
    kTextBitWordWrap = 0x400,
    kTextBitUseCurrentBackground = 0x200000,
};

// An answer for TxGetBackStyle that keeps the engine from filling the background, so what is
// already drawn behind the text stays visible.
constexpr LONG kTextBackTransparent = 0;       // TXTBACK_TRANSPARENT
constexpr DWORD kNaturalSizeFitToContent = 1;  // TXTNS_FITTOCONTENT
// The view id for TxDraw when there is no in-place active view; the drawing rectangle then has to
// come with the call, in bounds.
constexpr LONG kTextViewInactive = -1;         // TXTVIEW_INACTIVE

// The host side: the text services ask it for formats, metrics and services
// of a window. The order of the methods is the interface's.
class ITextHost : public IUnknown {
public:
    // The three IUnknown methods take slots 0 to 2, so this is slot 3. Inserting, removing or
    // reordering a method, or adding a virtual destructor, shifts the slots after it and makes the
    // engine call the wrong method.
    virtual HDC TESK_TEXT_SERVICES_CALL TxGetDC() = 0;
    virtual INT TESK_TEXT_SERVICES_CALL TxReleaseDC(HDC dc) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxShowScrollBar(INT bar, BOOL show) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxEnableScrollBar(INT flags, INT arrows) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxSetScrollRange(INT bar, LONG minimum, INT maximum, BOOL redraw) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxSetScrollPos(INT bar, INT position, BOOL redraw) = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxInvalidateRect(LPCRECT rect, BOOL mode) = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxViewChange(BOOL update) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxCreateCaret(HBITMAP bitmap, INT width, INT height) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxShowCaret(BOOL show) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxSetCaretPos(INT x, INT y) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxSetTimer(UINT id, UINT timeout) = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxKillTimer(UINT id) = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxScrollWindowEx(
        INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect, UINT flags) = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxSetCapture(BOOL capture) = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxSetFocus() = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxSetCursor(HCURSOR cursor, BOOL text) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxScreenToClient(LPPOINT point) = 0;
    virtual BOOL TESK_TEXT_SERVICES_CALL TxClientToScreen(LPPOINT point) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxActivate(LONG* oldState) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxDeactivate(LONG newState) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetClientRect(LPRECT rect) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetViewInset(LPRECT rect) = 0;
    // The engine receives a pointer and not a copy, so the host must keep the structure alive
    // after returning; a local variable would dangle.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetCharFormat(const CHARFORMATW** format) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetParaFormat(const PARAFORMAT** format) = 0;
    virtual COLORREF TESK_TEXT_SERVICES_CALL TxGetSysColor(int index) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetBackStyle(LONG* style) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetMaxLength(DWORD* length) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetScrollBars(DWORD* scrollBars) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetPasswordChar(WCHAR* character) = 0;
    // A zero-based character position, with -1 for a text without an accelerator.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetAcceleratorPos(LONG* position) = 0;
    // The extent is in HIMETRIC, units of 0.01 millimetre, not in pixels: one inch is 2540.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetExtent(LPSIZEL extent) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxCharFormatChange(const CHARFORMATW* format) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxParaFormatChange(const PARAFORMAT* format) = 0;
    // The mask names the bits being asked for, and the answer is limited to those.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetPropertyBits(DWORD mask, DWORD* bits) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxNotify(DWORD notification, void* data) = 0;
    virtual HIMC TESK_TEXT_SERVICES_CALL TxImmGetContext() = 0;
    virtual void TESK_TEXT_SERVICES_CALL TxImmReleaseContext(HIMC context) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetSelectionBarWidth(LONG* width) = 0;
};

// The text services themselves, in the interface's method order.
class ITextServices : public IUnknown {
public:
    // The HRESULT tells whether the message was handled, while the message's own return value
    // arrives through result.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxSendMessage(
        UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxDraw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device,
        HDC dc, HDC targetDc, LPCRECTL bounds, LPCRECTL metafileBounds, LPRECT update,
        BOOL(CALLBACK* continueDrawing)(DWORD), DWORD continueData, LONG viewId) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetHScroll(
        LONG* minimum, LONG* maximum, LONG* position, LONG* page, BOOL* enabled) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetVScroll(
        LONG* minimum, LONG* maximum, LONG* position, LONG* page, BOOL* enabled) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxSetCursor(DWORD aspect, LONG index, void* aspectInfo,
        DVTARGETDEVICE* device, HDC dc, HDC targetDc, LPCRECT client, INT x, INT y) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxQueryHitPoint(DWORD aspect, LONG index, void* aspectInfo,
        DVTARGETDEVICE* device, HDC dc, HDC targetDc, LPCRECT client, INT x, INT y, DWORD* hit) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxInPlaceActivate(LPCRECT client) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxInPlaceDeactivate() = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxUIActivate() = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxUIDeactivate() = 0;
    // The string is allocated for the caller, who frees it with SysFreeString.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetText(BSTR* text) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxSetText(LPCWSTR text) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetCurTargetX(LONG* x) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetBaseLinePos(LONG* position) = 0;
    // Width and height go in as well as out: when fitting to content, the width passed in is the
    // limit to wrap at, and both come back as the size the text needs.
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetNaturalSize(DWORD aspect, HDC dc, HDC targetDc, DVTARGETDEVICE* device,
        DWORD mode, const SIZEL* extent, LONG* width, LONG* height) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetDropTarget(IDropTarget** target) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL OnTxPropertyBitsChange(DWORD mask, DWORD bits) = 0;
    virtual HRESULT TESK_TEXT_SERVICES_CALL TxGetCachedSize(DWORD* width, DWORD* height) = 0;
};

// CreateTextServices, exported by ordinal 4 from riched20.dll.
using CreateTextServicesFunction = HRESULT(WINAPI*)(IUnknown* outer, ITextHost* host, IUnknown** services);

}  // namespace tesk
