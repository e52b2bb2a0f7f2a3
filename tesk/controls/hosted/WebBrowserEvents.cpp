// The browser's DWebBrowserEvents2, matched strictly by parameter count and
// type (a mismatch is ignored), and turned into the element's navigation
// hooks. The parameters come last first: rgvarg[0] is the event's last one.

#include "tesk/controls/hosted/WebBrowser.h"

#include "tesk/core/runtime/ComPointer.h"

#include <exdispid.h>
#include <mshtmdid.h>
#include <oleauto.h>

namespace tesk {

namespace {

constexpr LONG kNavigateBackCommand = 2;     // CSC_NAVIGATEBACK
constexpr LONG kNavigateForwardCommand = 1;  // CSC_NAVIGATEFORWARD
constexpr LONG kUpdateCommandsCommand = -1;  // CSC_UPDATECOMMANDS

// The index is checked before the type, so an event with too few parameters fails the match and
// nothing past the array is read.
bool HasType(const DISPPARAMS& parameters, UINT index, VARTYPE type)
{
    return index < parameters.cArgs && parameters.rgvarg[index].vt == type;
}

// A VT_BYREF VT_BOOL with somewhere to write: the events' Cancel.
VARIANT_BOOL* CancelFlag(const DISPPARAMS& parameters, UINT index)
{
    return HasType(parameters, index, VT_BYREF | VT_BOOL) ? parameters.rgvarg[index].pboolVal : nullptr;
}

// A VT_BYREF VT_VARIANT holding a value of the type, or null.
const VARIANT* ReferencedVariant(const DISPPARAMS& parameters, UINT index, VARTYPE held)
{
    if (!HasType(parameters, index, VT_BYREF | VT_VARIANT))
        return nullptr;
    // The inner pointer may be null even when the outer type matches, so both are tested before
    // the held type.
    const VARIANT* inner = parameters.rgvarg[index].pvarVal;
    return inner && inner->vt == held ? inner : nullptr;
}

const wchar_t* TextOf(BSTR text)
{
    // A null BSTR is a valid empty string in COM; the hooks get L"" and need no null check.
    return text ? text : L"";
}

void SetCancel(VARIANT_BOOL* cancel, bool allow)
{
    *cancel = allow ? VARIANT_FALSE : VARIANT_TRUE;
}

}  // namespace

bool WebBrowser::IsTopLevel(IDispatch* source) const
{
    // Frames raise the same events with their own object as the source, so comparing COM identity
    // with the hosted browser tells the page from its frames.
    IWebBrowser2* browser = GetBrowser();
    return browser && source && IsSameComObject(source, browser);
}

void WebBrowser::HandleBrowserEvent(DISPID id, DISPPARAMS& parameters, VARIANT* result)
{
    const UINT count = parameters.cArgs;
    if (count > 0 && !parameters.rgvarg)
        return;
    switch (id) {
    case DISPID_BEFORENAVIGATE2: {
        // Set ahead of the parameter checks, so even an event rejected below opens the gate for
        // the later ones.
        navigationSeen_ = true;
        // With seven parameters in reverse, the first (the source object) is at index 6, the
        // second (the URL) at 5 and the last (Cancel) at 0.
        VARIANT_BOOL* cancel = CancelFlag(parameters, 0);
        const VARIANT* url = ReferencedVariant(parameters, 5, VT_BSTR);
        if (count != 7 || !cancel || !url || !HasType(parameters, 6, VT_DISPATCH))
            return;
        // Counted before the hook runs, so an override already finds this navigation in
        // GetOpenNavigations.
        ++openNavigations_;
        // Download counts start over with each accepted navigation, including those of frames.
        downloadsBegun_ = 0;
        downloadsCompleted_ = 0;
        SetCancel(cancel, OnBeforeNavigate(TextOf(url->bstrVal), IsTopLevel(parameters.rgvarg[6].pdispVal)));
        return;
    }
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE: {
        const VARIANT* url = ReferencedVariant(parameters, 0, VT_BSTR);
        if (!navigationSeen_ || count != 2 || !url || !HasType(parameters, 1, VT_DISPATCH))
            return;
        const bool topLevel = IsTopLevel(parameters.rgvarg[1].pdispVal);
        // A completed document leaves the open count alone; only NAVIGATECOMPLETE2 and
        // NAVIGATEERROR lower it.
        if (id == DISPID_DOCUMENTCOMPLETE) {
            OnDocumentComplete(TextOf(url->bstrVal), topLevel);
        } else if (openNavigations_ >= 1) {
            // More completions than navigations begun are the browser's own.
            --openNavigations_;
            OnNavigateComplete(TextOf(url->bstrVal), topLevel);
        }
        return;
    }
    case DISPID_NAVIGATEERROR: {
        VARIANT_BOOL* cancel = CancelFlag(parameters, 0);
        const VARIANT* status = ReferencedVariant(parameters, 1, VT_I4);
        const VARIANT* url = ReferencedVariant(parameters, 3, VT_BSTR);
        if (!navigationSeen_ || count != 5 || !cancel || !status || !url || !HasType(parameters, 4, VT_DISPATCH) ||
            openNavigations_ < 1)
            return;
        // An error closes the navigation just as a completion does. With one open the count drops
        // from 1 to 0, and a completion that follows for the error page finds nothing open and is
        // ignored.
        --openNavigations_;
        const bool allow =
            OnNavigateError(TextOf(url->bstrVal), status->lVal, IsTopLevel(parameters.rgvarg[4].pdispVal));
        SetCancel(cancel, allow);
        return;
    }
    case DISPID_NEWWINDOW3: {
        // Here Cancel is the second of five parameters and so at index 3, with the flags at 2 and
        // the URL at 0. The first parameter, at 4, could supply another browser object; it is not
        // touched.
        VARIANT_BOOL* cancel = CancelFlag(parameters, 3);
        if (count != 5 || !cancel || !HasType(parameters, 0, VT_BSTR) || !HasType(parameters, 2, VT_I4))
            return;
        SetCancel(
            cancel, OnNewWindow(TextOf(parameters.rgvarg[0].bstrVal), static_cast<DWORD>(parameters.rgvarg[2].lVal)));
        return;
    }
    case DISPID_DOWNLOADBEGIN:
        if (navigationSeen_ && count == 0) {
            // Raised before the call, so the first download of a navigation reports 1 begun and 0
            // completed.
            ++downloadsBegun_;
            OnDownloadBegin(downloadsBegun_, downloadsCompleted_);
        }
        return;
    case DISPID_DOWNLOADCOMPLETE:
        if (navigationSeen_ && count == 0) {
            ++downloadsCompleted_;
            OnDownloadComplete(downloadsBegun_, downloadsCompleted_);
        }
        return;
    case DISPID_COMMANDSTATECHANGE: {
        // The command comes first and its enabled state second, which puts them at index 1 and 0.
        if (!navigationSeen_ || count != 2 || !HasType(parameters, 0, VT_BOOL) || !HasType(parameters, 1, VT_I4))
            return;
        const bool enable = parameters.rgvarg[0].boolVal != VARIANT_FALSE;
        const LONG command = parameters.rgvarg[1].lVal;
        if (command == kUpdateCommandsCommand)
            return;
        // An event speaks for one direction, so the other keeps its stored value. Any other
        // command changes neither, and SetNavigationState then returns without calling the hook.
        bool back = backEnabled_;
        bool forward = forwardEnabled_;
        if (command == kNavigateBackCommand)
            back = enable;
        else if (command == kNavigateForwardCommand)
            forward = enable;
        SetNavigationState(back, forward);
        return;
    }
    case DISPID_AMBIENT_USERAGENT:
        // This is a property request, not an event: the answer goes into result. With no user
        // agent set, result stays as it came.
        if (count == 0 && !userAgent_.IsEmpty() && result) {
            VariantClear(result);
            // Left empty without memory: the browser keeps its own.
            if (BSTR copy = SysAllocString(userAgent_.CStr())) {
                // The copy now belongs to the caller, who frees it by clearing the variant.
                result->vt = VT_BSTR;
                result->bstrVal = copy;
            }
        }
        return;
    default:
        return;
    }
}

}  // namespace tesk
