#pragma once

// Where the dialogs and wizards of a rendered document get their frame: the
// document folder's own KestDialogFrame.tesk when there is one, so a user
// previews the frame their program will carry, else the frame built into the
// renderer's program. One at a time, on the UI thread.

#include "tesk/base/TeskApplication.h"

#include <windows.h>

#include <string>

namespace teskrender {

class DialogFrameSource {
public:
    // Serves the frame from the folder and makes the program module the
    // resource module until destroyed; then the previous settings return.
    explicit DialogFrameSource(const std::wstring& documentFolder);
    ~DialogFrameSource();
    DialogFrameSource(const DialogFrameSource&) = delete;
    DialogFrameSource& operator=(const DialogFrameSource&) = delete;

private:
    tesk::TeskApplication::ResourceProvider previousProvider_;
    HMODULE previousModule_;
};

}  // namespace teskrender
