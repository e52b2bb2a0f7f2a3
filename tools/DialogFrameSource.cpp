#include "tools/DialogFrameSource.h"

#include "tesk/base/PointerArray.h"
#include "tesk/controls/buttons/Button.h"
#include "tesk/controls/windows/KestDialog.h"
#include "tesk/controls/windows/Window.h"
#include "tesk/core/elements/ElementTypeRegistry.h"
#include "tesk/core/elements/OverlapPanel.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/ReadWholeFile.h"
#include "tesk/core/runtime/ResourceData.h"
#include "tesk/core/runtime/ResourceLocation.h"
#include "tools/FrameRoot.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>

namespace teskrender {

namespace {

// The folder of the document being rendered, and how often the frame was
// asked for while the folder had one; the provider is a plain function, so it
// works on these.
std::wstring g_documentFolder;
uint32_t g_folderFrameRequests = 0;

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
        ++g_folderFrameRequests;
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

// Whether the dialog can take its content (or a wizard its pages panel) into
// the content part: the dialog's own AddChild with what the wizard adds.
bool TakesTheContent(tesk::KestDialog& frame, tesk::Element&)
{
    auto* pages = new tesk::OverlapPanel;
    if (frame.AddChild(pages) != tesk::kErrorNone) {
        delete pages;
        return false;
    }
    return true;
}

// Whether the dialog can put a row of buttons, two at least, into the
// buttons part.
bool TakesButtons(tesk::KestDialog& frame, tesk::Element&)
{
    for (int i = 0; i < 2; ++i) {
        auto* button = new tesk::Button;
        if (frame.AddButton(button) != tesk::kErrorNone) {
            delete button;
            return false;
        }
    }
    return true;
}

// The call the dialog makes on its title part, which tells whether the part
// took it.
bool TakesTheTitle(tesk::KestDialog&, tesk::Element& part)
{
    return part.SetDescendantText(tesk::KestDialog::kTitlePart, L"Title");
}

// The dialog sets an icon's image only on an Image.
bool IsAnImage(tesk::KestDialog&, tesk::Element& part)
{
    return part.AsImage() != nullptr;
}

// The dialog sets the co-brand link's icon and target only on a HyperLink,
// recognised by its registered type as the dialog does.
bool IsAHyperLink(tesk::KestDialog&, tesk::Element& part)
{
    const int32_t typeId = tesk::GetElementTypeId(L"HyperLink");
    return typeId != 0 && part.QueryType(typeId) != nullptr;
}

// Every part of the frame, by the dialog's own Ids, and how the dialog uses
// it, done to a frame of its own: a part that fails is one the dialog would
// lose in silence or refuse with an error that names the user's document.
struct PartUse {
    const wchar_t* id;
    const wchar_t* kind;
    bool (*usable)(tesk::KestDialog& frame, tesk::Element& part);
};

const PartUse kPartUses[] = {
    {tesk::KestDialog::kContentPart, L"an empty panel for one child", &TakesTheContent},
    {tesk::KestDialog::kButtonsPart, L"a panel for several children", &TakesButtons},
    {tesk::KestDialog::kTitlePart, L"an element that shows text", &TakesTheTitle},
    {tesk::KestDialog::kIconPart, L"an Image", &IsAnImage},
    {tesk::KestDialog::kCobrandIconPart, L"an Image", &IsAnImage},
    {tesk::KestDialog::kCobrandLinkPart, L"a HyperLink", &IsAHyperLink},
};

// The properties of a dialog's own, which reach its parts: those a dialog
// has and a plain window has not.
std::vector<std::wstring> DialogOwnPropertyNames(tesk::KestDialog& dialog)
{
    tesk::PointerArray dialogNames;
    dialog.EnumPropertyNames(dialogNames);
    tesk::Window window;
    tesk::PointerArray windowNames;
    window.EnumPropertyNames(windowNames);
    std::vector<std::wstring> own;
    for (int32_t i = 0; i < dialogNames.GetCount(); ++i) {
        const auto* name = static_cast<const wchar_t*>(dialogNames.At(i));
        bool windowHasIt = false;
        for (int32_t j = 0; j < windowNames.GetCount() && !windowHasIt; ++j)
            windowHasIt = std::wcscmp(name, static_cast<const wchar_t*>(windowNames.At(j))) == 0;
        if (!windowHasIt)
            own.emplace_back(name);
    }
    return own;
}

}  // namespace

DialogFrameSource::DialogFrameSource(const std::wstring& documentFolder)
    : previousProvider_(tesk::TeskApplication::GetResourceProvider()),
      previousModule_(tesk::TeskApplication::GetResourceModule())
{
    g_documentFolder = documentFolder;
    g_folderFrameRequests = 0;
    // The built-in frame is a resource of the running program.
    tesk::TeskApplication::SetResourceModule(GetModuleHandleW(nullptr));
    tesk::TeskApplication::SetResourceProvider(&ServeFolderFrame);
}

DialogFrameSource::~DialogFrameSource()
{
    tesk::TeskApplication::SetResourceProvider(previousProvider_);
    tesk::TeskApplication::SetResourceModule(previousModule_);
    g_documentFolder.clear();
    g_folderFrameRequests = 0;
}

tesk::Element* DialogFrameSource::CreateElement(const wchar_t* typeName)
{
    // A dialog is a window type, and it asks for its frame while it is made.
    if (!tesk::IsWindowElementType(typeName))
        return nullptr;
    const tesk::ElementFactory factory = tesk::GetElementFactory(typeName);
    if (!factory)
        return nullptr;
    const uint32_t requestsBefore = g_folderFrameRequests;
    tesk::Element* element = factory();
    if (element && !checked_ && g_folderFrameRequests != requestsBefore &&
        element->QueryType(tesk::KestDialog::GetClassTypeId())) {
        checked_ = true;
        CheckFolderFrame();
    }
    return element;
}

void DialogFrameSource::CheckFolderFrame()
{
    // The parser calls CreateElement from Expat's callbacks.
    try {
        check_.path = FolderFramePath();
        const DWORD attributes = GetFileAttributesW(check_.path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            check_.failure = L"it is a folder, not a file.";
            return;
        }
        // Read here first: a frame the provider cannot read is not served,
        // and the load below would judge the built-in frame instead.
        const void* bytes = nullptr;
        int32_t length = 0;
        if (!tesk::ReadWholeFile(check_.path.c_str(), &bytes, &length)) {
            const DWORD error = GetLastError();
            check_.failure = L"it could not be read (Windows error " + std::to_wstring(error) + L").";
            return;
        }
        tesk::FreeWholeFileData(bytes);
        if (length == 0) {
            // A resource has bytes, so the dialog is told the file does not
            // exist; the parser's word for an empty document says what is wrong.
            tesk::ElementParser parser;
            parser.ParseBuffer(nullptr, 0, nullptr);
            check_.failure = parser.GetErrorText();
            return;
        }

        tesk::WideString errorText;
        const std::unique_ptr<tesk::KestDialog> frame =
            tesk::KestDialog::CreateWithFrameOnly(tesk::KestDialog::kDefaultFrameId, errorText);
        if (!frame) {
            check_.failure = errorText.CStr();
            return;
        }
        for (const PartUse& use : kPartUses) {
            tesk::Element* part = frame->FindPart(use.id);
            if (!part)
                check_.missingParts.push_back(use.id);
            else if (!use.usable(*frame, *part))
                check_.wrongKindParts.push_back({use.id, use.kind});
        }
        CheckFrameRoot(*frame);
    } catch (...) {
        checkRanOutOfMemory_ = true;
    }
}

void DialogFrameSource::CheckFrameRoot(tesk::KestDialog& frame)
{
    FrameRoot root;
    if (!ReadFrameRoot(tesk::KestDialog::kDefaultFrameId, root) || !tesk::IsWindowElementType(root.typeName.c_str()))
        return;
    // The frame loaded, so a root of a window type is the dialog itself: the
    // parser refuses one the dialog is not. The dialog kept the root's first
    // child as its one child. The second found DialogContent in the first,
    // complete by then: written empty, the part took that child; else only a
    // button was taken, into the buttons, and any other child refused. So a
    // DialogContent the frame writes empty holds the root's second child, and
    // that is the root's fault, not the part's.
    if (root.childCount > 1) {
        check_.crowdedRootType = root.typeName;
        check_.crowdedRootChildren = root.childCount;
        if (!root.contentHasChildren) {
            auto& parts = check_.wrongKindParts;
            parts.erase(std::remove_if(parts.begin(), parts.end(),
                            [](const WrongKindPart& part) {
                                return std::wcscmp(part.id, tesk::KestDialog::kContentPart) == 0;
                            }),
                parts.end());
        }
    }
    const std::vector<std::wstring> dialogOwn = DialogOwnPropertyNames(frame);
    for (const std::wstring& name : root.propertyNames) {
        if (std::find(dialogOwn.begin(), dialogOwn.end(), name) != dialogOwn.end())
            check_.ineffectiveRootProperties.push_back(name);
    }
}

FolderFrameCheck DialogFrameSource::GetFolderFrameCheck() const
{
    if (!checkRanOutOfMemory_)
        return check_;
    FolderFrameCheck check;
    check.path = FolderFramePath();
    check.failure = L"Out of memory.";
    return check;
}

}  // namespace teskrender
