#pragma once

// The windowless host of the system's rich edit text services behind a
// RichTextFormatter: it feeds the runs in with one character format each,
// measures their natural size and draws them into a rectangle. Without usable
// text services it measures and draws the concatenated text in its default
// format with the framework's plain text drawing.
//
// Two counts keep it alive: the in-use count (the holder's use, plus one
// during each operation) and the COM count; it deletes itself when both are 0.

#include "tesk/base/WideString.h"
#include "tesk/controls/text/TextServicesInterfaces.h"
#include "tesk/core/graphics/ColorValue.h"

#include <windows.h>
#include <richedit.h>

#include <cstdint>

namespace tesk {

class RichTextFormatterHelper final : public ITextHost {
public:
    RichTextFormatterHelper(const wchar_t* face, float size, int32_t weight, bool italic, bool underline,
        ColorValue color, bool wordWrap, bool showAccelerator, bool rightToLeft, int32_t horizontalAlignment,
        int32_t verticalAlignment);
    RichTextFormatterHelper(const RichTextFormatterHelper&) = delete;
    RichTextFormatterHelper& operator=(const RichTextFormatterHelper&) = delete;

    // The holder's use ends: in-use count -1, then FreeIfUnused.
    void ReleaseUse();
    void AppendRun(const wchar_t* text, const wchar_t* face, float size, int32_t weight, bool italic, bool underline,
        ColorValue color);
    void Measure(int32_t widthLimit, SIZE* size);
    void Draw(HDC dc, bool keyboardCuesShown, const RECT& rect);

    bool HasTextServices() const { return textServices_ != nullptr; }
    ITextServices* GetTextServices() const { return textServices_; }
    const wchar_t* GetPlainText() const { return plainText_.CStr(); }
    int32_t GetMnemonicMode() const { return mnemonicMode_; }
    int32_t GetAcceleratorPosition() const { return acceleratorPosition_; }
    const CHARFORMAT2W& GetDefaultCharFormat() const { return charFormat_; }
    const PARAFORMAT2& GetParaFormat() const { return paraFormat_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ITextHost
    HDC TESK_TEXT_SERVICES_CALL TxGetDC() override;
    INT TESK_TEXT_SERVICES_CALL TxReleaseDC(HDC dc) override;
    BOOL TESK_TEXT_SERVICES_CALL TxShowScrollBar(INT bar, BOOL show) override;
    BOOL TESK_TEXT_SERVICES_CALL TxEnableScrollBar(INT flags, INT arrows) override;
    BOOL TESK_TEXT_SERVICES_CALL TxSetScrollRange(INT bar, LONG minimum, INT maximum, BOOL redraw) override;
    BOOL TESK_TEXT_SERVICES_CALL TxSetScrollPos(INT bar, INT position, BOOL redraw) override;
    void TESK_TEXT_SERVICES_CALL TxInvalidateRect(LPCRECT rect, BOOL mode) override;
    void TESK_TEXT_SERVICES_CALL TxViewChange(BOOL update) override;
    BOOL TESK_TEXT_SERVICES_CALL TxCreateCaret(HBITMAP bitmap, INT width, INT height) override;
    BOOL TESK_TEXT_SERVICES_CALL TxShowCaret(BOOL show) override;
    BOOL TESK_TEXT_SERVICES_CALL TxSetCaretPos(INT x, INT y) override;
    BOOL TESK_TEXT_SERVICES_CALL TxSetTimer(UINT id, UINT timeout) override;
    void TESK_TEXT_SERVICES_CALL TxKillTimer(UINT id) override;
    void TESK_TEXT_SERVICES_CALL TxScrollWindowEx(
        INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect, UINT flags) override;
    void TESK_TEXT_SERVICES_CALL TxSetCapture(BOOL capture) override;
    void TESK_TEXT_SERVICES_CALL TxSetFocus() override;
    void TESK_TEXT_SERVICES_CALL TxSetCursor(HCURSOR cursor, BOOL text) override;
    BOOL TESK_TEXT_SERVICES_CALL TxScreenToClient(LPPOINT point) override;
    BOOL TESK_TEXT_SERVICES_CALL TxClientToScreen(LPPOINT point) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxActivate(LONG* oldState) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxDeactivate(LONG newState) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetClientRect(LPRECT rect) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetViewInset(LPRECT rect) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetCharFormat(const CHARFORMATW** format) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetParaFormat(const PARAFORMAT** format) override;
    COLORREF TESK_TEXT_SERVICES_CALL TxGetSysColor(int index) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetBackStyle(LONG* style) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetMaxLength(DWORD* length) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetScrollBars(DWORD* scrollBars) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetPasswordChar(WCHAR* character) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetAcceleratorPos(LONG* position) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetExtent(LPSIZEL extent) override;
    HRESULT TESK_TEXT_SERVICES_CALL OnTxCharFormatChange(const CHARFORMATW* format) override;
    HRESULT TESK_TEXT_SERVICES_CALL OnTxParaFormatChange(const PARAFORMAT* format) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetPropertyBits(DWORD mask, DWORD* bits) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxNotify(DWORD notification, void* data) override;
    HIMC TESK_TEXT_SERVICES_CALL TxImmGetContext() override;
    void TESK_TEXT_SERVICES_CALL TxImmReleaseContext(HIMC context) override;
    HRESULT TESK_TEXT_SERVICES_CALL TxGetSelectionBarWidth(LONG* width) override;

private:
    // Raises the in-use count for one operation; the count drops again when
    // the scope ends, which may delete the object.
    class UseScope;

    // Only FreeIfUnused deletes.
    ~RichTextFormatterHelper();
    void FreeIfUnused();
    void EndUse();
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    void MeasureWithTextServices(int32_t limit, SIZE* size);
    // The text services hold the host; once no holder can use them they are
    // let go, so that their references to this object go too.
    void DropTextServices();

    int32_t inUseCount_ = 1;
    int32_t referenceCount_ = 0;
    bool wordWrap_;
    int32_t mnemonicMode_;
    bool rightToLeft_;
    int32_t acceleratorPosition_ = -1;
    int32_t verticalAlignment_;
    CHARFORMAT2W charFormat_;
    PARAFORMAT2 paraFormat_;
    ITextServices* textServices_ = nullptr;  // one reference
    WideString plainText_;
    bool deleting_ = false;
};

}  // namespace tesk
