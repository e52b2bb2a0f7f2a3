#pragma once

// The UI framework's process-wide application object: GDI+ start and stop,
// element-type registration, exit clean-up callbacks and the framework's
// resource settings. The static accessors give defaults when no object exists.

#include "tesk/base/PointerArray.h"
#include "tesk/base/WideString.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tesk {

class ResourceLocation;

class TeskApplication {
public:
    using CleanupCallback = void (*)(void* data);
    // Asked for resource data before module and file lookup.
    using ResourceProvider = bool (*)(const ResourceLocation& location, const wchar_t* resourceType, const void** data,
        uint32_t* size, void (**freeData)(const void* data));

    // Runs the element-type registrations of the installed framework hooks
    // (tesk/base/FrameworkHooks.h), none when nothing is installed.
    static bool Initialize(bool startGdiplus);
    static void Shutdown();
    // The application object, null before Initialize and after Shutdown.
    static TeskApplication* Get();
    // Clean-ups run at Shutdown on the UI thread, the last registered first.
    static bool RegisterCleanup(CleanupCallback callback, void* data);

    bool IsUiThread() const;
    bool HasGdiplus() const { return gdiplusToken_ != 0; }

    static bool GetLooseFileResources();
    static HMODULE GetResourceModule();
    static const wchar_t* GetResourceFolder();
    static WORD GetResourceLanguage();
    static bool GetDefaultRightToLeft();
    static const wchar_t* MapFontName(const wchar_t* name);
    static float ApplyMinimumFontSize(float size);
    static int32_t GetWorkAreaWidth();
    static int32_t GetWorkAreaHeight();
    static ResourceProvider GetResourceProvider();
    static HPALETTE GetPalette();

    // The resource settings for a host that has its own resources (and for
    // tests); each answers false when there is no application object.
    static bool SetLooseFileResources(bool on);
    static bool SetResourceModule(HMODULE module);
    static bool SetResourceFolder(const wchar_t* folder);
    static bool SetResourceLanguage(WORD language);
    static bool SetResourceProvider(ResourceProvider provider);

    TeskApplication(const TeskApplication&) = delete;
    TeskApplication& operator=(const TeskApplication&) = delete;

private:
    TeskApplication();
    ~TeskApplication();
    void RunCleanups();

    DWORD uiThreadId_;
    ULONG_PTR gdiplusToken_ = 0;
    PointerArray cleanups_;  // pairs: callback, then its data
    bool looseFileResources_ = false;
    HMODULE resourceModule_ = nullptr;
    WideString resourceFolder_;
    WideString fontNameOverride_;
    WORD resourceLanguage_ = 0x0400;
    bool defaultRightToLeft_ = false;
    float minimumFontSize_ = 0.0f;
    int32_t workAreaWidth_ = 0;
    int32_t workAreaHeight_ = 0;
    ResourceProvider resourceProvider_ = nullptr;
    win32::UniqueGdiObject palette_;
};

}  // namespace tesk
