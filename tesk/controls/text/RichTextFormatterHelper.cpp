/*
 * Hosts the windowless text services as their ITextHost and lets them hold, measure and draw the
 * runs of a paragraph; where they cannot be had, the joined text is drawn in the default format
 * with the plain text functions. The constructor creates the services, AppendRun fills them, and
 * Measure and Draw query them while the host callbacks answer from the stored formats and flags.
 * Two counts govern the lifetime: inUseCount_ for the holder and running calls, referenceCount_
 * for COM references. The services are let go when the uses end, and the object deletes itself
 * once both counts are zero.
 */
#include "tesk/controls/text/RichTextFormatterHelper.h"

#include "tesk/controls/text/RichEditFormats.h"
#include "tesk/controls/text/RichEditLibrary.h"
#include "tesk/core/graphics/FontCache.h"
#include "tesk/core/graphics/TextDrawing.h"
#include "win32/WindowDc.h"

#include <algorithm>

namespace tesk {

namespace {

constexpr int32_t kMaximumWidthLimit = 32767;
constexpr int32_t kVerticalCenter = 1;
constexpr int32_t kVerticalBottom = 2;
constexpr DWORD kTextServicesMaxLength = INFINITE;

// Values outside the range go to its nearer end: 40000 becomes 32767 and -5 becomes 0.
int32_t ClampWidthLimit(int32_t limit)
{
    return std::max(0, std::min(limit, kMaximumWidthLimit));
}

}  // namespace

// Counts a running call as a use, so that a Release made by the text services in the middle of it
// cannot delete the host. Its destructor may itself delete the host, so it has to be the first
// local of a method: the other locals are then destroyed before it, and no member is touched
// afterwards.
class RichTextFormatterHelper::UseScope {
public:
    explicit UseScope(RichTextFormatterHelper& helper) : helper_(helper) { ++helper_.inUseCount_; }
    ~UseScope() { helper_.EndUse(); }
    UseScope(const UseScope&) = delete;
    UseScope& operator=(const UseScope&) = delete;

private:
    RichTextFormatterHelper& helper_;
};

// The formats and flags are initialised before the body runs, because creating the services hands
// out this object, and its callbacks read them.
RichTextFormatterHelper::RichTextFormatterHelper(const wchar_t* face, float size, int32_t weight, bool italic,
    bool underline, ColorValue color, bool wordWrap, bool showAccelerator, bool rightToLeft,
    int32_t horizontalAlignment, int32_t verticalAlignment)
    : wordWrap_(wordWrap),
      mnemonicMode_(showAccelerator ? kMnemonicHidden : kMnemonicNone),
      rightToLeft_(rightToLeft),
      verticalAlignment_(verticalAlignment),
      charFormat_(BuildRichEditCharFormat(face, size, italic, weight, underline, color)),
      paraFormat_(BuildRichEditParaFormat(horizontalAlignment, rightToLeft))
{
    IUnknown* unknown = nullptr;
    if (FAILED(CreateRichEditTextServices(nullptr, this, &unknown)) || !unknown)
        return;
    // The version test looks at the loaded modules and keeps its first answer for the process. It
    // therefore has to follow the creation, which loads riched20.dll; asked earlier, it could
    // settle on false for good.
    if (IsRichEditVersionUsable()) {
        void* services = nullptr;
        if (SUCCEEDED(unknown->QueryInterface(kIidTextServices, &services)) && services)
            textServices_ = static_cast<ITextServices*>(services);
    }
    // QueryInterface took a reference of its own, so the one from the creation is given up. If the
    // version or the interface did not fit, textServices_ stays null, which selects the plain
    // path.
    unknown->Release();
    // The style is passed both as value and as mask, so the other edit styles stay untouched.
    if (textServices_ && rightToLeft_)
        Send(EM_SETEDITSTYLE, SES_BIDI, SES_BIDI);
}

RichTextFormatterHelper::~RichTextFormatterHelper()
{
    DropTextServices();
}

void RichTextFormatterHelper::DropTextServices()
{
    if (ITextServices* services = textServices_) {
        // Cleared before Release, as letting the services go can call back into this host, which
        // must not release them again.
        textServices_ = nullptr;
        services->Release();
    }
}

// Called when a use or a reference ends, and from AddRef. Nothing happens while a use is open.
// After the last one the services go even if references remain, and the object stays until a
// Release brings referenceCount_ to zero.
void RichTextFormatterHelper::FreeIfUnused()
{
    if (deleting_ || inUseCount_ > 0)
        return;
    if (textServices_) {
        // Releasing them may release this host too: stay in use meanwhile.
        ++inUseCount_;
        DropTextServices();
        --inUseCount_;
    }
    if (referenceCount_ == 0) {
        // Keeps a Release that arrives during the destruction from deleting the object a second
        // time.
        deleting_ = true;
        delete this;
    }
}

void RichTextFormatterHelper::EndUse()
{
    if (inUseCount_ > 0)
        --inUseCount_;
    FreeIfUnused();
}

void RichTextFormatterHelper::ReleaseUse()
{
    EndUse();
}

// Needs textServices_ to be set. The result stays 0 if the message writes none, and the HRESULT is
// not passed on.
LRESULT RichTextFormatterHelper::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    textServices_->TxSendMessage(message, wParam, lParam, &result);
    return result;
}

void RichTextFormatterHelper::AppendRun(
    const wchar_t* text, const wchar_t* face, float size, int32_t weight, bool italic, bool underline, ColorValue color)
{
    UseScope scope(*this);
    if (!text || !*text)
        return;
    // The text is kept with its ampersands for the plain path, whose drawing processes them
    // itself. The run's font and colour are not kept with it.
    plainText_.Append(text);
    if (!textServices_)
        return;

    // The previous call left the selection at 0, so it is moved to the end and read back to learn
    // the index at which this run starts.
    CHARRANGE end = {-1, -1};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    CHARRANGE selection = {0, 0};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const LONG insertion = selection.cpMin;

    const wchar_t* inserted = text;
    WideString stripped;
    if (mnemonicMode_ != kMnemonicNone) {
        if (!stripped.Assign(text))
            return;
        // The position has to be found before the ampersands are stripped, and the first run that
        // has an access key keeps it. It is shifted by the start of the run: with insertion 5,
        // "Sa&ve" has position 2 and gives 7.
        if (acceleratorPosition_ < 0) {
            const int32_t position = FindAcceleratorPosition(stripped.CStr());
            if (position >= 0)
                acceleratorPosition_ = insertion + position;
        }
        stripped.StripMnemonics();
        inserted = stripped.CStr();
    }

    // FALSE keeps the insertion from being undoable.
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(inserted));
    // Selects from the start of the run to the end of the text. No length is needed, and that of
    // the string could be wrong, as CR LF counts as one character.
    CHARRANGE run = {insertion, -1};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&run));
    CHARFORMAT2W format = BuildRichEditCharFormat(face, size, italic, weight, underline, color);
    // SCF_SELECTION limits the format to the new run, so earlier runs keep theirs.
    Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    CHARRANGE collapsed = {0, 0};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&collapsed));
}

// Asks for the natural size twice: at the limit, then at the width that came back, to see whether
// the text grows taller there. With limit 200 and a first answer of 150 x 32, a second height of
// 32 gives 150 x 32, while 48 gives 200 x 32. The HRESULTs are not looked at; a call that writes
// nothing leaves its starting values in place.
void RichTextFormatterHelper::MeasureWithTextServices(int32_t limit, SIZE* size)
{
    LONG firstWidth = limit;
    LONG firstHeight = 1;
    {
        win32::WindowDc screen(nullptr);
        const SIZEL extent = {limit, 1};
        textServices_->TxGetNaturalSize(DVASPECT_CONTENT, screen.get(), nullptr, nullptr, kNaturalSizeFitToContent,
            &extent, &firstWidth, &firstHeight);
    }
    LONG secondWidth = firstWidth;
    LONG secondHeight = 1;
    {
        win32::WindowDc screen(nullptr);
        const SIZEL extent = {firstWidth, 1};
        textServices_->TxGetNaturalSize(DVASPECT_CONTENT, screen.get(), nullptr, nullptr, kNaturalSizeFitToContent,
            &extent, &secondWidth, &secondHeight);
    }
    // The fitted width wraps no worse than the limit did: keep it; otherwise
    // the text needs the whole limit.
    if (firstHeight >= secondHeight)
        *size = SIZE {firstWidth, firstHeight};
    else
        *size = SIZE {limit, firstHeight};
}

void RichTextFormatterHelper::Measure(int32_t widthLimit, SIZE* size)
{
    UseScope scope(*this);
    const int32_t limit = ClampWidthLimit(widthLimit);
    if (textServices_) {
        MeasureWithTextServices(limit, size);
        return;
    }
    // The plain path measures the joined text in the default format, and the limit counts there
    // only with word wrap.
    FontRef font;
    CharFormatToFont(charFormat_, font);
    const bool processPrefixes = mnemonicMode_ != kMnemonicNone;
    win32::WindowDc screen(nullptr);
    *size = wordWrap_
        ? MeasureWrappedText(plainText_.CStr(), limit, screen.get(), font.GetHandle(), processPrefixes, rightToLeft_)
        : MeasureText(plainText_.CStr(), screen.get(), font.GetHandle(), processPrefixes, rightToLeft_);
}

void RichTextFormatterHelper::Draw(HDC dc, bool keyboardCuesShown, const RECT& rect)
{
    UseScope scope(*this);
    // Without mnemonics the mode stays kMnemonicNone. Otherwise it has to be set before the
    // services are called, because TxGetAcceleratorPos answers from it.
    if (mnemonicMode_ != kMnemonicNone)
        mnemonicMode_ = keyboardCuesShown ? kMnemonicShown : kMnemonicHidden;

    if (textServices_) {
        RECTL bounds = {rect.left, rect.top, rect.right, rect.bottom};
        // Vertical alignment is made by moving the top edge of the bounds. In a height of 100,
        // content of 40 leaves 60 spare, which moves the edge by 30 for center and by 60 for
        // bottom. Content taller than the rectangle leaves 0 and starts at the top.
        if (verticalAlignment_ == kVerticalCenter || verticalAlignment_ == kVerticalBottom) {
            SIZE content = {0, 0};
            MeasureWithTextServices(ClampWidthLimit(rect.right - rect.left), &content);
            const LONG spare = std::max<LONG>(0, (rect.bottom - rect.top) - content.cy);
            bounds.top += verticalAlignment_ == kVerticalCenter ? spare / 2 : spare;
        }
        // Announced on each draw, because the position the host reports depends on the mode set
        // above, which may differ from that of the last draw.
        textServices_->OnTxPropertyBitsChange(kTextBitShowAccelerator, kTextBitShowAccelerator);
        // The bounds are passed explicitly, as TxGetClientRect has just an empty rectangle to
        // offer.
        textServices_->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dc, nullptr, &bounds, nullptr, nullptr, nullptr, 0,
            kTextViewInactive);
        return;
    }

    FontRef font;
    CharFormatToFont(charFormat_, font);
    // The constructor put the horizontal alignment into the paragraph format alone, so it is read
    // back from there; values other than center and right count as leading.
    int32_t alignment = kAlignLeading;
    if (paraFormat_.wAlignment == PFA_CENTER)
        alignment = kAlignCenter;
    else if (paraFormat_.wAlignment == PFA_RIGHT)
        alignment = kAlignTrailing;
    // The colour went into the format as a COLORREF; the palette flag is not
    // part of the colour itself.
    const ColorValue color(static_cast<int32_t>(charFormat_.crTextColor & 0x00FFFFFF));
    DrawTextInRect(dc, plainText_.CStr(), font.GetHandle(), mnemonicMode_, color, alignment, verticalAlignment_, 0,
        rightToLeft_, wordWrap_, rect);
}

// IUnknown

HRESULT STDMETHODCALLTYPE RichTextFormatterHelper::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, kIidTextHost)) {
        *object = static_cast<ITextHost*>(this);
        // The caller receives a reference of its own and has to give it back through Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE RichTextFormatterHelper::AddRef()
{
    ++referenceCount_;
    FreeIfUnused();
    return static_cast<ULONG>(referenceCount_);
}

ULONG STDMETHODCALLTYPE RichTextFormatterHelper::Release()
{
    if (referenceCount_ > 0)
        --referenceCount_;
    const ULONG remaining = static_cast<ULONG>(referenceCount_);
    // May delete this object: nothing of it is read afterwards.
    FreeIfUnused();
    return remaining;
}

// ITextHost: a host without a window; the services it would give are refused.

HDC TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetDC()
{
    // There is no window to take a device context from; TxGetNaturalSize and TxDraw are handed
    // theirs by this class.
    return nullptr;
}

INT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxReleaseDC(HDC)
{
    return 1;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxShowScrollBar(INT, BOOL)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxEnableScrollBar(INT, INT)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetScrollRange(INT, LONG, INT, BOOL)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetScrollPos(INT, INT, BOOL)
{
    return FALSE;
}

// Requests to repaint are dropped, since drawing happens when Draw is called.
void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxInvalidateRect(LPCRECT, BOOL) {}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxViewChange(BOOL) {}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxCreateCaret(HBITMAP, INT, INT)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxShowCaret(BOOL)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetCaretPos(INT, INT)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetTimer(UINT, UINT)
{
    return FALSE;
}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxKillTimer(UINT) {}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT)
{}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetCapture(BOOL) {}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetFocus() {}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxSetCursor(HCURSOR, BOOL) {}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxScreenToClient(LPPOINT)
{
    return FALSE;
}

BOOL TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxClientToScreen(LPPOINT)
{
    return FALSE;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxActivate(LONG*)
{
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxDeactivate(LONG)
{
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetClientRect(LPRECT rect)
{
    if (rect)
        SetRectEmpty(rect);
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetViewInset(LPRECT rect)
{
    // Without an inset the text starts at the edge of the bounds given to TxDraw.
    if (rect)
        SetRectEmpty(rect);
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetCharFormat(const CHARFORMATW** format)
{
    // The services get a pointer to the member, so charFormat_ has to stay in place as long as
    // they may read it. CHARFORMAT2W begins with the fields of CHARFORMATW, which is what makes
    // the cast work.
    if (format)
        *format = reinterpret_cast<const CHARFORMATW*>(&charFormat_);
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetParaFormat(const PARAFORMAT** format)
{
    if (format)
        *format = reinterpret_cast<const PARAFORMAT*>(&paraFormat_);
    return S_OK;
}

COLORREF TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetSysColor(int index)
{
    return GetSysColor(index);
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetBackStyle(LONG* style)
{
    // What was painted under the text stays visible.
    if (style)
        *style = kTextBackTransparent;
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetMaxLength(DWORD* length)
{
    // INFINITE stands for no limit on the text length.
    if (length)
        *length = kTextServicesMaxLength;
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetScrollBars(DWORD* scrollBars)
{
    if (scrollBars)
        *scrollBars = 0;
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetPasswordChar(WCHAR* character)
{
    if (character)
        *character = 0;
    // S_FALSE tells the services that no password character is in use.
    return S_FALSE;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetAcceleratorPos(LONG* position)
{
    // -1 stands for no access key. It is also the answer while the cues are hidden, so
    // acceleratorPosition_ can be kept for a later draw that shows them.
    if (position)
        *position = mnemonicMode_ == kMnemonicShown ? acceleratorPosition_ : -1;
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetExtent(LPSIZEL)
{
    return E_NOTIMPL;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::OnTxCharFormatChange(const CHARFORMATW*)
{
    // The format is not taken over: charFormat_ stays the default built in the constructor.
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::OnTxParaFormatChange(const PARAFORMAT*)
{
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetPropertyBits(DWORD mask, DWORD* bits)
{
    // The answer is cut down to the bits asked for: a mask of kTextBitWordWrap alone gives that
    // bit or 0. The accelerator bit is set in hidden mode too, where TxGetAcceleratorPos answers
    // -1.
    DWORD own = kTextBitRichText | kTextBitMultiLine | kTextBitUseCurrentBackground;
    if (wordWrap_)
        own |= kTextBitWordWrap;
    if (mnemonicMode_ != kMnemonicNone)
        own |= kTextBitShowAccelerator;
    if (bits)
        *bits = mask & own;
    return S_OK;
}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxNotify(DWORD, void*)
{
    return S_OK;
}

HIMC TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxImmGetContext()
{
    return nullptr;
}

void TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxImmReleaseContext(HIMC) {}

HRESULT TESK_TEXT_SERVICES_CALL RichTextFormatterHelper::TxGetSelectionBarWidth(LONG* width)
{
    // A selection bar would move the text away from the edge of the bounds.
    if (width)
        *width = 0;
    return S_OK;
}

}  // namespace tesk
