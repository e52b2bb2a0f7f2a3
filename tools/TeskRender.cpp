// TeskRender.exe FILE --size WxH [--png OUT.png] [--dump] [--prop NAME]...
// Parses a markup document with the real framework, lays it out in the size
// given and writes its picture and/or a text dump of its element tree.
// TeskRender.exe --list prints every element type's properties as Markdown.

#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tools/RenderTool.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void WriteAll(FILE* stream, const std::string& text)
{
    // Binary: the dump's lines end with LF and its bytes are UTF-8.
    _setmode(_fileno(stream), _O_BINARY);
    fwrite(text.data(), 1, text.size(), stream);
    fflush(stream);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    tesk::InstallControls();
    if (!tesk::TeskApplication::Initialize(true)) {
        WriteAll(stderr, "error: the UI framework could not be started\n");
        return teskrender::kRenderExitFailed;
    }
    std::string out;
    std::string err;
    const int exitCode = teskrender::RunRenderTool(arguments, out, err);
    WriteAll(stdout, out);
    WriteAll(stderr, err);
    tesk::TeskApplication::Shutdown();
    return exitCode;
}
