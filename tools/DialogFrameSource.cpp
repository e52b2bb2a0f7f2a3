#include "tools/DialogFrameSource.h"

#include "tesk/controls/windows/KestDialog.h"
#include "tesk/core/runtime/ReadWholeFile.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <cstdint>

namespace teskrender {

namespace {

// The folder of the document being rendered; the provider is a plain
// function, so it reads the folder from here.
std::wstring g_documentFolder;

// The frame file of the document's folder for the frame's resource id of the
// program module; nothing for every other resource, which is looked up as
// usual.
bool ServeFolderFrame(const tesk::ResourceLocation& location, const wchar_t* resourceType, const void** data,
    uint32_t* size, void (**freeData)(const void* data))
{
    if (!IS_INTRESOURCE(resourceType) || LOWORD(reinterpret_cast<ULONG_PTR>(resourceType)) != tesk::kMarkupResourceType)
        return false;
    if (location.HasFilePath() || location.GetModule() != tesk::TeskApplication::GetResourceModule() ||
        lstrcmpiW(location.GetName().CStr(), tesk::KestDialog::kDefaultFrameId) != 0)
        return false;
    try {
        const std::wstring path = g_documentFolder + L"\\" + tesk::KestDialog::kDefaultFrameId;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        const void* bytes = nullptr;
        int32_t length = 0;
        if (!tesk::ReadWholeFile(path.c_str(), &bytes, &length))
            return false;
        *data = bytes;
        *size = static_cast<uint32_t>(length);
        *freeData = &tesk::FreeWholeFileData;
        return true;
    } catch (...) {
        // The framework calls this as a C callback: a failure is "not served".
        return false;
    }
}

}  // namespace

DialogFrameSource::DialogFrameSource(const std::wstring& documentFolder)
    : previousProvider_(tesk::TeskApplication::GetResourceProvider()),
      previousModule_(tesk::TeskApplication::GetResourceModule())
{
    g_documentFolder = documentFolder;
    // The built-in frame is a resource of the running program.
    tesk::TeskApplication::SetResourceModule(GetModuleHandleW(nullptr));
    tesk::TeskApplication::SetResourceProvider(&ServeFolderFrame);
}

DialogFrameSource::~DialogFrameSource()
{
    tesk::TeskApplication::SetResourceProvider(previousProvider_);
    tesk::TeskApplication::SetResourceModule(previousModule_);
    g_documentFolder.clear();
}

}  // namespace teskrender
