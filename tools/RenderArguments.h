#pragma once

// The command line of the markup renderer:
//   TeskRender.exe FILE --size WxH [--png OUT.png] [--dump] [--prop NAME]...
//   TeskRender.exe --list
//   TeskRender.exe --help (or -h)

#include <string>
#include <vector>

namespace teskrender {

struct RenderArguments {
    std::wstring file;
    int width = 0;
    int height = 0;
    std::wstring pngPath;  // empty: no picture
    bool dump = false;
    std::vector<std::wstring> properties;
    bool list = false;  // the element properties instead of a document
    bool help = false;  // the usage instead of anything else
};

// Sizes above this are refused: the picture is one DIB in memory. The content
// area of the built-in dialog frame (KestDialogFrame.tesk) fills the picture
// through a minimum width of at least this.
constexpr int kMaxRenderSide = 16384;

extern const char kRenderUsage[];

// False with the reason in error for anything but one file and a valid size,
// or --list alone; the options may come in any order. --help or -h anywhere
// an option may stand asks for the usage, whatever else is there: the user
// wants to know how to call the program.
bool ParseRenderArguments(const std::vector<std::wstring>& arguments, RenderArguments& out, std::string& error);

}  // namespace teskrender
