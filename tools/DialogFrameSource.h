#pragma once

// Where the dialogs and wizards of a rendered document get their frame: the
// document folder's own KestDialogFrame.tesk when there is one, so a user
// previews the frame their program will carry, else the frame built into the
// renderer's program. One at a time, on the UI thread.

#include "tesk/base/TeskApplication.h"
#include "tesk/core/markup/ElementParser.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tesk {
class KestDialog;
}

namespace teskrender {

// A part the dialog finds but cannot use, and what it should be.
struct WrongKindPart {
    const wchar_t* id;
    const wchar_t* kind;
};

// What the folder's own frame gave the first dialog that asked for it.
struct FolderFrameCheck {
    // The frame file; empty when no dialog asked for it, or the folder has none.
    std::wstring path;
    // Why it could not be loaded (the parser's text for a markup error);
    // empty when it loaded.
    std::wstring failure;
    // The Ids of the parts a dialog looks for that it lacks: of DialogContent,
    // DialogButtons, DialogTitle, DialogIcon, DialogCobrandIcon and
    // DialogCobrandLink, in that order.
    std::vector<const wchar_t*> missingParts;
    // The parts it has that the dialog would lose or refuse, in that order.
    std::vector<WrongKindPart> wrongKindParts;
    // A root of a window type with more than one child, its type and how many
    // (empty and 0 otherwise): the root is the dialog, which holds one child,
    // so it puts the next ones into its parts.
    std::wstring crowdedRootType;
    int32_t crowdedRootChildren = 0;
    // The dialog's own properties written on a root of a window type, in the
    // order written: set on the dialog before its parts exist, they do
    // nothing.
    std::vector<std::wstring> ineffectiveRootProperties;
};

// The renderer's document parser creates its elements through this source,
// so that the frame is checked when a dialog asks for it, and only then.
class DialogFrameSource : public tesk::IElementCreationHook {
public:
    // Serves the frame from the folder and makes the program module the
    // resource module until destroyed; then the previous settings return.
    explicit DialogFrameSource(const std::wstring& documentFolder);
    ~DialogFrameSource();
    DialogFrameSource(const DialogFrameSource&) = delete;
    DialogFrameSource& operator=(const DialogFrameSource&) = delete;

    // Makes window types itself, as the registry does, to see a dialog ask
    // for the folder's frame; null for the rest, which the registry makes.
    tesk::Element* CreateElement(const wchar_t* typeName) override;

    // What the folder's frame gave the first dialog that asked for it: a
    // dialog passes over a frame that fails to load, and the document then
    // fails or shows without a frame for no reason of its own.
    FolderFrameCheck GetFolderFrameCheck() const;

private:
    // Loads the frame again as the dialog did, at the same place in the
    // document's parse, so that the same limits apply; no exception leaves it.
    void CheckFolderFrame();
    // What the frame's root does to the dialog that loaded it as frame: a
    // root of a window type is the dialog itself.
    void CheckFrameRoot(tesk::KestDialog& frame);

    tesk::TeskApplication::ResourceProvider previousProvider_;
    HMODULE previousModule_;
    bool checked_ = false;
    bool checkRanOutOfMemory_ = false;
    FolderFrameCheck check_;
};

}  // namespace teskrender
