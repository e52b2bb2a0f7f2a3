#include "tools/RenderTool.h"

#include "tesk/core/markup/ElementParser.h"
#include "tools/DialogFrameSource.h"
#include "tools/DocumentPicture.h"
#include "tools/PropertyListing.h"
#include "tools/RenderArguments.h"
#include "tools/TreeDump.h"
#include "win32/Utf8.h"

#include <windows.h>

#include <memory>
#include <set>

namespace teskrender {

namespace {

// The path as the user means it, from the current folder: a relative "file:"
// id would be looked for below the application's resource folder.
std::wstring FullPath(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return full;
}

// "has a KestDialog root with 2 children, but ...; lacks these parts: A, B;
// has these parts of the wrong kind: C (should be ...)", each part only when
// it applies, or nothing for a frame without faults.
std::wstring DescribeFrameFaults(const FolderFrameCheck& frame)
{
    std::wstring faults;
    if (frame.crowdedRootChildren > 1) {
        faults = L"has a " + frame.crowdedRootType + L" root with " + std::to_wstring(frame.crowdedRootChildren) +
            L" children, but a frame whose root is a window type holds one child: put the parts in one panel";
    }
    std::wstring missing;
    for (const wchar_t* part : frame.missingParts)
        missing += (missing.empty() ? L"lacks these parts: " : L", ") + std::wstring(part);
    std::wstring wrongKind;
    for (const WrongKindPart& part : frame.wrongKindParts) {
        wrongKind += (wrongKind.empty() ? L"has these parts of the wrong kind: " : L", ") + std::wstring(part.id) +
            L" (should be " + part.kind + L")";
    }
    for (const std::wstring* part : {&missing, &wrongKind}) {
        if (!part->empty())
            faults += (faults.empty() ? L"" : L"; ") + *part;
    }
    return faults;
}

// The first name that no element answers when read, which the dump would
// pass over in silence; null when there is none.
const std::wstring* FirstUnreadableProperty(const std::vector<std::wstring>& names)
{
    if (names.empty())
        return nullptr;
    const std::set<std::wstring> readable = ReadablePropertyNames();
    for (const std::wstring& name : names) {
        if (readable.count(name) == 0)
            return &name;
    }
    return nullptr;
}

// The folder part of a path; the current folder when it has none.
std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

}  // namespace

int RunRenderTool(
    const std::vector<std::wstring>& arguments, std::string& out, std::string& err, RootWindowCreator createWindow)
{
    RenderArguments options;
    std::string reason;
    if (!ParseRenderArguments(arguments, options, reason)) {
        err += reason + "\n" + kRenderUsage + "\n";
        return kRenderExitUsage;
    }
    if (options.help) {
        out += std::string(kRenderUsage) + "\n";
        return kRenderExitOk;
    }
    if (options.list) {
        out += ListElementProperties();
        return kRenderExitOk;
    }
    if (const std::wstring* unknown = FirstUnreadableProperty(options.properties)) {
        err += "--prop " + win32::ToUtf8(*unknown) +
            ": no element type has a property of that name that can be read (TeskRender.exe --list lists them)\n" +
            kRenderUsage + "\n";
        return kRenderExitUsage;
    }

    const std::wstring document = FullPath(options.file);
    DialogFrameSource frames(FolderOf(document));
    tesk::ElementParser parser;
    parser.SetCreationHook(&frames);
    const std::wstring resourceId = L"file:" + document;
    std::unique_ptr<tesk::Element> root(parser.Parse(resourceId.c_str(), nullptr));
    // Before the document's own error, which a frame that failed to load can
    // cause.
    const FolderFrameCheck frame = frames.GetFolderFrameCheck();
    if (!frame.failure.empty()) {
        err += "error: the dialog frame " + win32::ToUtf8(frame.path) +
            " could not be loaded: " + win32::ToUtf8(frame.failure) + "\n";
        return kRenderExitFailed;
    }
    const std::wstring faults = DescribeFrameFaults(frame);
    if (!faults.empty())
        err += "warning: the dialog frame " + win32::ToUtf8(frame.path) + " " + win32::ToUtf8(faults) + "\n";
    for (const std::wstring& property : frame.ineffectiveRootProperties) {
        err += "warning: the dialog frame " + win32::ToUtf8(frame.path) + " sets " + win32::ToUtf8(property) +
            " on its root, where it has no effect: set it on the dialog\n";
    }
    if (!root) {
        err += "error: " + win32::ToUtf8(parser.GetErrorText()) + "\n";
        return kRenderExitFailed;
    }

    if (!LayOutDocument(root.get(), options.width, options.height, createWindow)) {
        err += "error: the window of the document's root " + win32::ToUtf8(root->GetTypeName()) +
            " could not be created: the renderer needs a graphics driver (under Wine without a display, the null "
            "driver: HKCU\\Software\\Wine\\Drivers, value Graphics = \"null\")\n";
        return kRenderExitFailed;
    }
    if (!options.pngPath.empty()) {
        DocumentPicture picture;
        if (!picture.Paint(root.get(), options.width, options.height)) {
            err += "error: no bitmap of that size could be made\n";
            return kRenderExitFailed;
        }
        if (!picture.WritePng(options.pngPath)) {
            err += "error: the picture could not be written to " + win32::ToUtf8(options.pngPath) + "\n";
            return kRenderExitFailed;
        }
    }
    if (options.dump)
        out += DumpElementTree(root.get(), options.properties);
    return kRenderExitOk;
}

}  // namespace teskrender
