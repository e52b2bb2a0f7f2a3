#include "tools/DialogFrameSource.h"

#include "tesk/controls/windows/KestDialog.h"
#include "tesk/controls/windows/Window.h"
#include "tesk/core/markup/ElementParser.h"
#include "tesk/core/runtime/ReadWholeFile.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"

#include <cstdint>
#include <memory>

namespace teskrender {

namespace {

// The folder of the document being rendered, and whether a dialog asked for
// the frame while the folder had one; the provider is a plain function, so it
// works on these.
std::wstring g_documentFolder;
bool g_folderFrameAsked = false;

std::wstring FolderFramePath()
{
    return g_documentFolder + L"\\" + tesk::KestDialog::kDefaultFrameId;
}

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
        const std::wstring path = FolderFramePath();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        // Whatever is there is the user's frame: one that cannot be served is
        // reported after the document, not replaced by the built-in one.
        g_folderFrameAsked = true;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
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
    g_folderFrameAsked = false;
    // The built-in frame is a resource of the running program.
    tesk::TeskApplication::SetResourceModule(GetModuleHandleW(nullptr));
    tesk::TeskApplication::SetResourceProvider(&ServeFolderFrame);
}

DialogFrameSource::~DialogFrameSource()
{
    tesk::TeskApplication::SetResourceProvider(previousProvider_);
    tesk::TeskApplication::SetResourceModule(previousModule_);
    g_documentFolder.clear();
    g_folderFrameAsked = false;
}

FolderFrameCheck DialogFrameSource::CheckFolderFrame() const
{
    FolderFrameCheck check;
    if (!g_folderFrameAsked)
        return check;
    check.path = FolderFramePath();
    const DWORD attributes = GetFileAttributesW(check.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        check.failure = L"it is a folder, not a file.";
        return check;
    }
    // Read here rather than through a "file:" id: the parser tells every
    // file it cannot read as one that does not exist.
    const void* bytes = nullptr;
    int32_t length = 0;
    if (!tesk::ReadWholeFile(check.path.c_str(), &bytes, &length)) {
        check.failure = L"it could not be read (Windows error " + std::to_wstring(GetLastError()) + L").";
        return check;
    }
    const std::unique_ptr<const void, void (*)(const void*)> data(bytes, &tesk::FreeWholeFileData);
    // Into a window, as the dialog takes its frame before it has any parts.
    tesk::Window host;
    tesk::ElementParser parser;
    if (!parser.ParseBuffer(bytes, static_cast<size_t>(length), &host)) {
        check.failure = parser.GetErrorText();
        return check;
    }
    for (const wchar_t* part : tesk::KestDialog::kFrameParts) {
        if (!host.FindById(part))
            check.missingParts.push_back(part);
    }
    return check;
}

}  // namespace teskrender
