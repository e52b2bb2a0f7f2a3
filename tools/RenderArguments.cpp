/*
 * Turns the command line into a RenderArguments, or into one line of error text. A single pass
 * over the arguments fills the options and remembers the first fault; checks that need the whole
 * line, such as a missing document or size, run after it. A size passes through ParseSize, which
 * hands each half to ParseSide. The caller may rely on the options only when the result is true,
 * since a failed parse leaves them partly filled.
 */
#include "tools/RenderArguments.h"

#include "win32/Utf8.h"

#include <cwchar>

namespace teskrender {

namespace {

// Decimal digits only, 1 to kMaxRenderSide.
bool ParseSide(const std::wstring& text, int& out)
{
    // Five digits hold at most 99999, so the sum below cannot overflow an int; leading zeros
    // count, so 00640 passes and 000640 does not.
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    if (value < 1 || value > kMaxRenderSide)
        return false;
    out = value;
    return true;
}

bool ParseSize(const std::wstring& text, int& width, int& height)
{
    // Splits at the first x: 640x480x2 leaves 480x2 for the height, which ParseSide refuses at its
    // x. A bad height still leaves the width written.
    const size_t x = text.find_first_of(L"xX");
    return x != std::wstring::npos && ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

}  // namespace

const char kRenderUsage[] = "usage: TeskRender.exe FILE --size WxH [--png OUT.png] [--dump] [--prop NAME]...\n"
                            "       TeskRender.exe --list\n"
                            "       TeskRender.exe --help";

bool ParseRenderArguments(const std::vector<std::wstring>& arguments, RenderArguments& out, std::string& error)
{
    out = RenderArguments();
    error.clear();
    // The first fault is the one reported; the rest is read on for --help.
    const auto fail = [&error](const std::string& reason) {
        if (error.empty())
            error = reason;
    };
    bool haveSize = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == L"--size") {
            // The test for a value comes first, so the increment never reads past the end. The
            // value is consumed even when it is malformed, and is not read again as an option or
            // document.
            if (!hasValue || !ParseSize(arguments[++i], out.width, out.height))
                fail("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxRenderSide));
            haveSize = true;
        } else if (argument == L"--png") {
            // An empty value is not consumed; the next round reports it too, but fail keeps this
            // message.
            if (!hasValue || arguments[i + 1].empty())
                fail("--png needs a file name");
            else
                out.pngPath = arguments[++i];
        } else if (argument == L"--list") {
            out.list = true;
        } else if (argument == L"--dump") {
            out.dump = true;
        } else if (argument == L"--prop") {
            if (!hasValue || arguments[i + 1].empty())
                fail("--prop needs a property name");
            else
                out.properties.push_back(arguments[++i]);
        } else if (argument == L"--help" || argument == L"-h") {
            out.help = true;
        } else if (argument.size() >= 2 && argument.compare(0, 2, L"--") == 0) {
            fail("unknown option " + win32::ToUtf8(argument));
        } else if (out.file.empty() && !argument.empty()) {
            out.file = argument;
        } else {
            fail("one document at a time");
        }
    }
    // Help wins over every fault found in the loop, so it is tested before the error.
    if (out.help) {
        error.clear();
        return true;
    }
    if (!error.empty())
        return false;
    if (out.list) {
        // The count includes --list itself, so a second --list is refused as well.
        if (arguments.size() != 1) {
            error = "--list takes no other arguments";
            return false;
        }
        return true;
    }
    if (out.file.empty()) {
        error = "no document given";
        return false;
    }
    if (!haveSize) {
        error = "--size is required";
        return false;
    }
    return true;
}

}  // namespace teskrender
