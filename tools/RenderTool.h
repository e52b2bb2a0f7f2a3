#pragma once

// The markup renderer's run: arguments in, the texts for standard output (the
// dump or the --list, nothing else, so it can go to a file) and standard error
// (every error and warning line, the usage) out, and the exit code (0 done, 1
// the document or the picture failed, 2 wrong arguments). The framework must
// be installed and initialised on this thread.

#include <string>
#include <vector>

namespace teskrender {

constexpr int kRenderExitOk = 0;
constexpr int kRenderExitFailed = 1;
constexpr int kRenderExitUsage = 2;

int RunRenderTool(const std::vector<std::wstring>& arguments, std::string& out, std::string& err);

}  // namespace teskrender
