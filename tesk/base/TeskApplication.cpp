/*
 * Holds the framework's process-wide state in a single heap object that the static functions reach
 * through g_application. Initialize creates it and records the calling thread as the UI thread;
 * Shutdown runs the registered clean-ups, stops GDI+ and deletes it. Between those two calls the
 * setters and getters work on its fields, and outside them the getters fall back to defaults and
 * the setters fail. The pointer and the fields are read and written without a lock.
 */
#include "tesk/base/TeskApplication.h"

#include "tesk/base/FrameworkHooks.h"
#include "tesk/base/TextFunctions.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace tesk {

namespace {

TeskApplication* g_application = nullptr;

}  // namespace

TeskApplication::TeskApplication() : uiThreadId_(GetCurrentThreadId())
{
#if !defined(_WIN64)
    // Two 4-byte fields put cleanups_ at 8; its three 4-byte fields end at 20, and the bool there
    // is padded so that resourceModule_ starts at 24. The checks sit in the constructor because
    // the fields are private. Adding or reordering fields breaks the 32-bit build here.
    static_assert(offsetof(TeskApplication, cleanups_) == 8, "thread id and token first");
    static_assert(offsetof(TeskApplication, resourceModule_) == 24, "32-bit layout");
    static_assert(offsetof(TeskApplication, palette_) == 56, "32-bit layout");
    static_assert(sizeof(TeskApplication) == 60, "32-bit layout");
#endif
}

TeskApplication::~TeskApplication()
{
    cleanups_.FreeStorage();
}

TeskApplication* TeskApplication::Get()
{
    return g_application;
}

bool TeskApplication::Initialize(bool startGdiplus)
{
    // A repeated call creates nothing and ignores startGdiplus; it only reports whether the caller
    // is on the thread that made the object.
    if (g_application)
        return g_application->IsUiThread();

    auto* application = new (std::nothrow) TeskApplication();
    if (!application)
        return false;
    // Published before the registrations below run, so they can already call RegisterCleanup and
    // the setters, which fail while the pointer is null.
    g_application = application;

    if (startGdiplus) {
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug hook, nothing suppressed
        ULONG_PTR token = 0;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
            application->gdiplusToken_ = 0;
            return false;
        }
        // A nonzero token is what HasGdiplus reports and what tells Shutdown that GDI+ has to be
        // stopped.
        application->gdiplusToken_ = token;
    }

    FrameworkHooks hooks = GetFrameworkHooks();
    for (size_t i = 0; i < hooks.elementTypeRegistrationCount; ++i) {
        // Null entries in the hook table are skipped.
        if (hooks.elementTypeRegistrations[i])
            hooks.elementTypeRegistrations[i]();
    }
    return true;
}

bool TeskApplication::RegisterCleanup(CleanupCallback callback, void* data)
{
    if (!g_application)
        return false;
    PointerArray& cleanups = g_application->cleanups_;
    if (!cleanups.Append(reinterpret_cast<void*>(callback)))
        return false;
    if (!cleanups.Append(data)) {
        // The callback is taken back out so that the array holds complete pairs; a lone entry
        // would make RunCleanups read callbacks as data.
        cleanups.RemoveAt(cleanups.GetCount() - 1);
        return false;
    }
    return true;
}

void TeskApplication::RunCleanups()
{
    // Take each pair off the end before calling it, so a callback that
    // registers another clean-up neither loses it nor runs it twice.
    while (cleanups_.GetCount() >= 2) {
        // The data was appended after its callback, so it comes off first. With pairs A and B
        // stored as A, a, B, b, this removes b, then B, and B runs before A.
        void* data = cleanups_.RemoveAt(cleanups_.GetCount() - 1);
        auto callback = reinterpret_cast<CleanupCallback>(cleanups_.RemoveAt(cleanups_.GetCount() - 1));
        if (callback)
            callback(data);
    }
    cleanups_.RemoveAt(0);
}

void TeskApplication::Shutdown()
{
    TeskApplication* application = g_application;
    if (!application)
        return;
    // Clean-ups run while GDI+ is still up and g_application is still set, so callbacks can
    // release GDI+ objects, read settings or register more clean-ups.
    application->RunCleanups();
    if (application->gdiplusToken_ != 0) {
        Gdiplus::GdiplusShutdown(application->gdiplusToken_);
        application->gdiplusToken_ = 0;
    }
    g_application = nullptr;
    delete application;
}

bool TeskApplication::IsUiThread() const
{
    return GetCurrentThreadId() == uiThreadId_;
}

bool TeskApplication::GetLooseFileResources()
{
    return g_application ? g_application->looseFileResources_ : false;
}

HMODULE TeskApplication::GetResourceModule()
{
    return g_application ? g_application->resourceModule_ : nullptr;
}

const wchar_t* TeskApplication::GetResourceFolder()
{
    // The pointer leads into the object's own string, so it should not be kept across
    // SetResourceFolder or Shutdown.
    return g_application ? g_application->resourceFolder_.CStr() : L"";
}

WORD TeskApplication::GetResourceLanguage()
{
    // The fallback equals the field's initial value, so callers get the same language before
    // Initialize as after it.
    return g_application ? g_application->resourceLanguage_ : 0x0400;
}

bool TeskApplication::GetDefaultRightToLeft()
{
    return g_application ? g_application->defaultRightToLeft_ : false;
}

const wchar_t* TeskApplication::MapFontName(const wchar_t* name)
{
    // A non-empty override replaces whatever name is passed in; otherwise the caller's own pointer
    // comes back.
    if (g_application && !g_application->fontNameOverride_.IsEmpty())
        return g_application->fontNameOverride_.CStr();
    return name;
}

float TeskApplication::ApplyMinimumFontSize(float size)
{
    // With a minimum of 9, a size of 8 becomes 9 and 12 stays 12. The initial minimum of 0 leaves
    // positive sizes unchanged.
    return g_application ? std::max(g_application->minimumFontSize_, size) : size;
}

int32_t TeskApplication::GetWorkAreaWidth()
{
    return g_application ? g_application->workAreaWidth_ : 0;
}

int32_t TeskApplication::GetWorkAreaHeight()
{
    return g_application ? g_application->workAreaHeight_ : 0;
}

TeskApplication::ResourceProvider TeskApplication::GetResourceProvider()
{
    return g_application ? g_application->resourceProvider_ : nullptr;
}

HPALETTE TeskApplication::GetPalette()
{
    return g_application ? static_cast<HPALETTE>(g_application->palette_.get()) : nullptr;
}

bool TeskApplication::SetLooseFileResources(bool on)
{
    if (!g_application)
        return false;
    g_application->looseFileResources_ = on;
    return true;
}

bool TeskApplication::SetResourceModule(HMODULE module)
{
    if (!g_application)
        return false;
    // Only the handle value is kept; the object never frees the module, so the host must keep it
    // loaded while it is in use.
    g_application->resourceModule_ = module;
    return true;
}

bool TeskApplication::SetResourceFolder(const wchar_t* folder)
{
    // False means either that there is no application object or that the folder could not be
    // stored.
    return g_application && g_application->resourceFolder_.Assign(folder);
}

bool TeskApplication::SetResourceLanguage(WORD language)
{
    if (!g_application)
        return false;
    g_application->resourceLanguage_ = language;
    return true;
}

bool TeskApplication::SetResourceProvider(ResourceProvider provider)
{
    if (!g_application)
        return false;
    g_application->resourceProvider_ = provider;
    return true;
}

}  // namespace tesk
