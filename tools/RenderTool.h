#pragma once

// The markup renderer's run: arguments in, the texts for standard output (the
// dump, the --list or the usage asked for with --help, nothing else, so it can
// go to a file) and standard error (every error and warning line, the usage
// after wrong arguments) out, and the exit code (0 done, 1 the document or the
// picture failed, 2 wrong arguments). The framework must be installed and
// initialised on this thread. A window root gets its window through
// createWindow.

#include "tools/DocumentPicture.h"

#include <string>
#include <vector>

namespace teskrender {

constexpr int kRenderExitOk = 0;
constexpr int kRenderExitFailed = 1;
constexpr int kRenderExitUsage = 2;

int RunRenderTool(const std::vector<std::wstring>& arguments, std::string& out, std::string& err,
    RootWindowCreator createWindow = &CreateHiddenRootWindow);

}  // namespace teskrender
