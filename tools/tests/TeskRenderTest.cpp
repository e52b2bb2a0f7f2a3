// The renderer on real documents: in this process through RunRenderTool, and
// once as its own program with the exit code and standard output it gives.
#include "tesk/base/TeskApplication.h"
#include "tesk/controls/ControlsInstall.h"
#include "tesk/controls/windows/KestDialog.h"
#include "tools/DialogFrameSource.h"
#include "tools/RenderArguments.h"
#include "tools/RenderTool.h"
#include "tools/tests/PngPicture.h"
#include "tools/tests/TeskRenderPath.h"

#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using teskrender::RunRenderTool;

class TeskRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tesk::InstallControls();
        ASSERT_TRUE(tesk::TeskApplication::Initialize(false));
    }

    std::wstring Write(const std::wstring& name, const std::string& bytes)
    {
        const std::wstring path = folder_.Path() + L"\\" + name;
        FILE* file = _wfopen(path.c_str(), L"wb");
        EXPECT_NE(nullptr, file);
        if (file) {
            fwrite(bytes.data(), 1, bytes.size(), file);
            fclose(file);
        }
        return path;
    }

    int Run(const std::vector<std::wstring>& arguments,
        teskrender::RootWindowCreator createWindow = &teskrender::CreateHiddenRootWindow)
    {
        out_.clear();
        err_.clear();
        return RunRenderTool(arguments, out_, err_, createWindow);
    }

    testsupport::TempFolder folder_ {L"render"};
    std::string out_;
    std::string err_;
};

const char kTwoTexts[] =
    "<VerticalPanel Id='page' BackgroundColor='#FFFF00' PaddingBetweenChildren='4' FillHorizontal='true'>"
    "  <Text Id='title' MinHeight='10'>Hello,\n   world</Text>"
    "  <Container Id='band' MinHeight='6' FillHorizontal='true' BackgroundColor='#0000FF'/>"
    "  <Text Text='say \"hi\"' ShowAccelerator='true'/>"
    "</VerticalPanel>";

TEST_F(TeskRender, DumpsTheLaidOutTreeWithTheAskedProperties)
{
    const std::wstring file = Write(L"page.xml", kTwoTexts);
    ASSERT_EQ(0, Run({file, L"--size", L"120x80", L"--dump", L"--prop", L"Text", L"--prop", L"MinHeight"}));
    EXPECT_EQ("", err_);

    // Text heights depend on the font; the structure, the order, the
    // properties and the placement of the fixed band do not.
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = out_.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(out_.substr(start, end - start));
    ASSERT_EQ(4u, lines.size()) << out_;
    EXPECT_EQ("VerticalPanel#page 0,0,120,80 MinHeight=\"0\"", lines[0]);
    EXPECT_EQ(0u, lines[1].find("  Text#title 0,0,")) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find(" Text=\"Hello, world\" MinHeight=\"10\"")) << lines[1];
    EXPECT_EQ(0u, lines[2].find("  Container#band 0,")) << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find(",120,6 MinHeight=\"6\"")) << lines[2];
    EXPECT_EQ(0u, lines[3].find("  Text 0,")) << lines[3];
    EXPECT_NE(std::string::npos, lines[3].find(" Text=\"say \\\"hi\\\"\" MinHeight=\"0\"")) << lines[3];
}

TEST_F(TeskRender, PaintsTheDocumentIntoThePng)
{
    const std::wstring file = Write(L"page.xml",
        "<VerticalPanel BackgroundColor='#FFFF00'>"
        "  <Container MinHeight='6' MinWidth='10' BackgroundColor='#0000FF'/>"
        "  <Text TextColor='#FF0000'>WWWW</Text>"
        "</VerticalPanel>");
    const std::wstring png = folder_.Path() + L"\\page.png";
    ASSERT_EQ(0, Run({file, L"--size", L"40x30", L"--png", png}));
    EXPECT_EQ("", out_);

    const teskrender_test::PngPicture picture = teskrender_test::ReadPngPicture(png);
    ASSERT_TRUE(picture.HasSize(40, 30));
    auto pixel = [&](int x, int y) { return picture.Pixel(x, y); };
    EXPECT_EQ(RGB(0, 0, 255), pixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), pixel(9, 5));
    EXPECT_EQ(RGB(255, 255, 0), pixel(39, 29));
    int red = 0;
    for (int y = 6; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            red += pixel(x, y) == RGB(255, 0, 0);
    }
    EXPECT_GT(red, 10) << "the text's ink";
}

TEST_F(TeskRender, AWindowRootIsLaidOutAndPaintedAsItsClientArea)
{
    const std::wstring file = Write(L"window.xml",
        "<Window Id='main' Title='Printers' BackgroundColor='#FFFF00'>"
        "  <VerticalPanel Id='page'>"
        "    <Container Id='band' MinHeight='6' FillHorizontal='true' BackgroundColor='#0000FF'/>"
        "  </VerticalPanel>"
        "</Window>");
    const std::wstring png = folder_.Path() + L"\\window.png";
    ASSERT_EQ(0, Run({file, L"--size", L"40x30", L"--png", png, L"--dump", L"--prop", L"Title"}));
    EXPECT_EQ("", err_);

    // The root line is the client area, the asked size at 0,0 like the
    // picture; the content fills it.
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = out_.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(out_.substr(start, end - start));
    ASSERT_EQ(3u, lines.size()) << out_;
    EXPECT_EQ(0u, lines[0].find("Window#main 0,0,")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(" Title=\"Printers\"")) << lines[0];
    EXPECT_EQ("Window#main 0,0,40,30 Title=\"Printers\"", lines[0]);
    EXPECT_EQ("  VerticalPanel#page 0,0,40,30", lines[1]);
    EXPECT_EQ("    Container#band 0,0,40,6", lines[2]);

    const teskrender_test::PngPicture picture = teskrender_test::ReadPngPicture(png);
    ASSERT_TRUE(picture.HasSize(40, 30));
    auto pixel = [&](int x, int y) { return picture.Pixel(x, y); };
    // No frame or caption in the picture: the band starts at its top-left.
    EXPECT_EQ(RGB(0, 0, 255), pixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), pixel(39, 5));
    EXPECT_EQ(RGB(255, 255, 0), pixel(0, 6));
    EXPECT_EQ(RGB(255, 255, 0), pixel(39, 29));
}

// What a Wine prefix without a display and without the null graphics driver
// does to every top-level window.
bool FailToCreateWindow(tesk::Window&)
{
    return false;
}

// Without its window a window root would be laid out with every rectangle
// empty and painted white: that is an error, with no picture and no dump,
// never a blank picture passed off as the document's.
TEST_F(TeskRender, AWindowRootWhoseWindowCannotBeMadeIsAnError)
{
    struct Case {
        const char* document;
        const char* typeName;
        const char* rootLine;  // with its window
    };
    const Case cases[] = {
        {"<Window Id='main' BackgroundColor='#FFFF00'><Container MinHeight='6' BackgroundColor='#0000FF'/></Window>",
            "Window", "Window#main 0,0,40,30\n"},
        {"<KestDialog><Text>Body</Text><Button KnownButton='Ok'>OK</Button></KestDialog>", "KestDialog",
            "KestDialog 0,0,40,30\n"},
        {"<KestWizard><Text>Page</Text><Button KnownButton='Next'>Next</Button></KestWizard>", "KestWizard",
            "KestWizard 0,0,40,30\n"},
    };
    const std::wstring png = folder_.File(L"window.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::wstring file = Write(L"window.xml", c.document);
        EXPECT_EQ(1, Run({file, L"--size", L"40x30", L"--png", png, L"--dump"}, &FailToCreateWindow));
        EXPECT_EQ(std::string("error: the window of the document's root ") + c.typeName +
                " could not be created: the renderer needs a graphics driver (under Wine without a display, the "
                "null driver: HKCU\\Software\\Wine\\Drivers, value Graphics = \"null\")\n",
            err_);
        EXPECT_EQ("", out_);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(png.c_str()));

        // With its window the same document renders.
        EXPECT_EQ(0, Run({file, L"--size", L"40x30", L"--png", png, L"--dump"})) << err_;
        EXPECT_EQ(0u, out_.find(c.rootLine)) << out_;
        ASSERT_TRUE(DeleteFileW(png.c_str()));
    }

    // Only a window root needs a window.
    const std::wstring file = Write(L"page.xml", "<VerticalPanel Id='page'/>");
    EXPECT_EQ(0, Run({file, L"--size", L"20x10", L"--dump"}, &FailToCreateWindow));
    EXPECT_EQ("VerticalPanel#page 0,0,20,10\n", out_);
    EXPECT_EQ("", err_);
}

// Whatever frame the title-bar style gives the window, the dump's root is the
// asked size, as the picture is.
// A picture larger than the screen: the root's window, never shown, is
// laid out at the picture's size, not at the most the screen allows a window,
// which would leave the rest of the picture blank.
TEST_F(TeskRender, AWindowRootLargerThanTheScreenIsLaidOutAtTheAskedSize)
{
    const int width = GetSystemMetrics(SM_CXMAXTRACK) + 100;
    const int height = GetSystemMetrics(SM_CYMAXTRACK) + 100;
    const std::wstring file = Write(L"large.xml",
        "<Window Id='main' BackgroundColor='#FFFF00'>"
        "  <Container Id='all' FillHorizontal='true' FillVertical='true' BackgroundColor='#0000FF'/>"
        "</Window>");
    const std::wstring png = folder_.Path() + L"\\large.png";
    const std::wstring size = std::to_wstring(width) + L"x" + std::to_wstring(height);
    ASSERT_EQ(0, Run({file, L"--size", size, L"--png", png, L"--dump"})) << err_;
    const std::string rect = std::to_string(width) + "," + std::to_string(height);
    EXPECT_EQ("Window#main 0,0," + rect + "\n  Container#all 0,0," + rect + "\n", out_);
    const teskrender_test::PngPicture picture = teskrender_test::ReadPngPicture(png);
    ASSERT_TRUE(picture.HasSize(width, height));
    EXPECT_EQ(RGB(0, 0, 255), picture.Pixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), picture.Pixel(width - 1, height - 1));
}

TEST_F(TeskRender, AWindowRootIsDumpedAtTheAskedSizeWhateverItsFrame)
{
    for (const char* style : {"Standard", "Tool", "None"}) {
        SCOPED_TRACE(style);
        const std::wstring file = Write(L"window.xml",
            std::string("<Window TitleBarStyle='") + style + "' CanResize='true'><VerticalPanel/></Window>");
        ASSERT_EQ(0, Run({file, L"--size", L"440x360", L"--dump"})) << err_;
        EXPECT_EQ("Window 0,0,440,360\n"
                  "  VerticalPanel 0,0,440,360\n",
            out_);
    }
}

// A scroll panel arranges its child in the child's own space; the dump puts it
// where it shows, inside the panel's padding, like every other line.
TEST_F(TeskRender, TheContentOfAScrollPanelIsDumpedWhereItShows)
{
    const std::wstring file = Write(L"scroll.xml",
        "<VerticalPanel>"
        "  <Container MinHeight='23' MinWidth='5'/>"
        "  <ScrollPanel ScrollBars='None' PaddingLeft='4' PaddingTop='2' MinWidth='50' MinHeight='30'>"
        "    <VerticalPanel Id='page'><Container Id='box' MinWidth='9' MinHeight='6'/></VerticalPanel>"
        "  </ScrollPanel>"
        "</VerticalPanel>");
    ASSERT_EQ(0, Run({file, L"--size", L"60x80", L"--dump"})) << err_;
    EXPECT_EQ("VerticalPanel 0,0,60,80\n"
              "  Container 0,0,5,23\n"
              "  ScrollPanel 0,23,54,32\n"
              "    VerticalPanel#page 4,25,50,30\n"
              "      Container#box 4,25,9,6\n",
        out_);
}

TEST_F(TeskRender, ParseErrorsGoToStandardErrorWithExitCodeOne)
{
    struct Case {
        std::string document;
        std::string expected;
    };
    const Case cases[] = {
        {"<VerticalPanel><NoSuchThing/></VerticalPanel>",
            "error: Line 1, character 15: Unknown element type 'NoSuchThing'.\n"},
        {"<VerticalPanel>", "error: Line 1, character 15: Invalid XML (no element found).\n"},
        {"<Text MinLines='0'/>", "error: Line 1, character 0: '0' is not a valid value for the 'MinLines' property.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::wstring file = Write(L"bad.xml", c.document);
        EXPECT_EQ(1, Run({file, L"--size", L"10x10", L"--dump"}));
        EXPECT_EQ(c.expected, err_);
    }
    EXPECT_EQ(1, Run({folder_.Path() + L"\\missing.xml", L"--size", L"10x10"}));
    EXPECT_EQ(0u, err_.find("error: The file 'file:")) << err_;
}

TEST_F(TeskRender, WrongArgumentsExitTwoWithTheUsageLine)
{
    EXPECT_EQ(2, Run({L"page.xml"}));
    EXPECT_EQ("", out_);
    EXPECT_NE(std::string::npos, err_.find("usage: TeskRender.exe FILE --size WxH")) << err_;
}

TEST_F(TeskRender, AnUnknownOptionIsNamed)
{
    const std::wstring file = Write(L"page.xml", "<VerticalPanel/>");
    EXPECT_EQ(2, Run({file, L"--size", L"10x10", L"--dump", L"--verbose"}));
    EXPECT_EQ(std::string("unknown option --verbose\n") + teskrender::kRenderUsage + "\n", err_);
    EXPECT_EQ("", out_);
}

// The usage asked for is the answer, on standard output with exit code 0;
// after wrong arguments it goes to standard error with exit code 2.
TEST_F(TeskRender, HelpGivesTheUsageOnStandardOutput)
{
    const std::wstring file = Write(L"page.xml", "<VerticalPanel/>");
    const std::vector<std::vector<std::wstring>> asking = {
        {L"--help"},
        {L"-h"},
        {file, L"--size", L"10x10", L"--dump", L"--help"},
        {L"--list", L"-h"},
    };
    for (const auto& arguments : asking) {
        SCOPED_TRACE(win32::ToUtf8(arguments.back()) + " of " + std::to_string(arguments.size()));
        EXPECT_EQ(0, Run(arguments));
        EXPECT_EQ(std::string(teskrender::kRenderUsage) + "\n", out_);
        EXPECT_EQ("", err_);
    }
    EXPECT_EQ(0u, std::string(teskrender::kRenderUsage).find("usage: TeskRender.exe FILE --size WxH"));
    EXPECT_NE(std::string::npos, std::string(teskrender::kRenderUsage).find("TeskRender.exe --help"));
}

// A --prop name that no element answers when read would be passed over in
// silence on every line: a wrong argument, named. Every name that some
// element type answers is taken, whatever the document holds.
TEST_F(TeskRender, APropertyNoElementCanShowIsAWrongArgument)
{
    const std::wstring file = Write(L"page.xml", "<VerticalPanel Id='page'/>");
    const char* const refused[] = {
        "Txet",
        "text",                    // names are compared exactly
        "KestDialogTitle",         // write-only
        "ToolTipText",             // write-only
        "Column0.FillHorizontal",  // a grid panel's column setting, write-only
        "DialogTitle",             // a part's Id, not a property
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const std::wstring wide(name, name + strlen(name));
        EXPECT_EQ(2, Run({file, L"--size", L"20x10", L"--dump", L"--prop", L"Text", L"--prop", wide}));
        EXPECT_EQ(std::string("--prop ") + name +
                ": no element type has a property of that name that can be read (TeskRender.exe --list lists "
                "them)\n" +
                teskrender::kRenderUsage + "\n",
            err_);
        EXPECT_EQ("", out_);
    }
    // Each answered by a few types only, none of them in the document.
    for (const wchar_t* name : {L"Title", L"Progress", L"BulletFormat", L"Columns", L"KnownButton", L"Id"}) {
        SCOPED_TRACE(win32::ToUtf8(name));
        EXPECT_EQ(0, Run({file, L"--size", L"20x10", L"--dump", L"--prop", name})) << err_;
        EXPECT_EQ(0u, out_.find("VerticalPanel#page 0,0,20,10")) << out_;
        EXPECT_EQ("", err_);
    }
}

TEST_F(TeskRender, AnIncludeOfItselfIsAnErrorNotAStackOverflow)
{
    const std::wstring file =
        Write(L"self.xml", "<VerticalPanel><Include ResourceId='file:self.xml'/></VerticalPanel>");
    // Relative ids are found from the current folder.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder_.Path().c_str()));
    const int code = Run({file, L"--size", L"10x10", L"--dump"});
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(1, code);
    EXPECT_NE(std::string::npos, err_.find("The included file failed to parse.")) << err_;
}

// Starts the real program with the given handles as its standard output and
// standard error; null handles when it could not be started.
struct StartedProgram {
    win32::UniqueKernelHandle process;
    win32::UniqueKernelHandle thread;
};

StartedProgram StartProgram(const std::wstring& arguments, HANDLE out, HANDLE err)
{
    StartedProgram started;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring commandLine = L"\"" + std::wstring(kTeskRenderExe) + L"\" " + arguments;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return started;
    started.process.reset(process.hProcess);
    started.thread.reset(process.hThread);
    return started;
}

// Its exit code, after at most a minute; 99 when it had to be ended.
DWORD WaitForExitCode(const win32::UniqueKernelHandle& process)
{
    DWORD exitCode = 0xFFFFFFFF;
    if (WaitForSingleObject(process.get(), 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.get(), &exitCode);
    else
        TerminateProcess(process.get(), 99);
    return exitCode;
}

// The real program: its exit code and its standard output through a pipe.
struct ProgramRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;
};

ProgramRun RunProgram(const std::wstring& arguments)
{
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readRaw = nullptr;
    HANDLE writeRaw = nullptr;
    if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0))
        return run;
    win32::UniqueKernelHandle readEnd(readRaw);
    win32::UniqueKernelHandle writeEnd(writeRaw);
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

    const StartedProgram program = StartProgram(arguments, writeEnd.get(), writeEnd.get());
    if (!program.process)
        return run;
    writeEnd.reset();

    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        run.out.append(buffer, read);
    run.exitCode = WaitForExitCode(program.process);
    return run;
}

TEST_F(TeskRender, TheProgramPrintsItsDumpAndExitCodes)
{
    const std::wstring good =
        Write(L"good.xml", "<VerticalPanel Id='page'><Container Id='box' MinWidth='7' MinHeight='5'/></VerticalPanel>");
    ProgramRun run = RunProgram(L"\"" + good + L"\" --size 30x20 --dump --prop MinWidth");
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ("VerticalPanel#page 0,0,30,20 MinWidth=\"0\"\n"
              "  Container#box 0,0,7,5 MinWidth=\"7\"\n",
        run.out);

    const std::wstring bad = Write(L"bad.xml", "<VerticalPanel><Nope/></VerticalPanel>");
    run = RunProgram(L"\"" + bad + L"\" --size 30x20 --dump");
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ("error: Line 1, character 15: Unknown element type 'Nope'.\n", run.out);

    run = RunProgram(L"--dump");
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("usage: TeskRender.exe")) << run.out;
}

// The text without its carriage returns: a checkout may give the document
// CRLF line ends, and the program's output is compared as LF lines.
std::string WithoutCarriageReturns(const std::string& text)
{
    std::string lines;
    for (char c : text) {
        if (c != '\r')
            lines += c;
    }
    return lines;
}

TEST_F(TeskRender, TheMarkupDocumentCarriesTheElementListOfThisBuild)
{
    const ProgramRun run = RunProgram(L"--list");
    ASSERT_EQ(0u, run.exitCode) << run.out;

    const std::string document = WithoutCarriageReturns(testsupport::ReadFileBytes(std::wstring(kMarkupDocument)));
    const std::string begin = "<!-- element properties: produced by TeskRender.exe --list -->\n";
    const std::string end = "<!-- end of element properties -->\n";
    const size_t first = document.find(begin);
    ASSERT_NE(std::string::npos, first) << "docs/markup.md lacks the line " << begin;
    const size_t last = document.find(end, first);
    ASSERT_NE(std::string::npos, last) << "docs/markup.md lacks the line " << end;
    const std::string section = document.substr(first + begin.size(), last - first - begin.size());
    const std::string listed = WithoutCarriageReturns(run.out);
    if (section == listed)
        return;
    // The first line that differs, not the whole list twice.
    size_t at = 0;
    while (at < section.size() && at < listed.size() && section[at] == listed[at])
        ++at;
    const size_t lineStart = section.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    ADD_FAILURE() << "document: " << section.substr(from, section.find('\n', from) - from) << "\n"
                  << "program:  " << listed.substr(from, listed.find('\n', from) - from) << "\n"
                  << "The element properties in docs/markup.md differ from TeskRender.exe --list. Refresh them with\n"
                     "  tools/refresh-element-list\n"
                     "(it puts the program's output between the two marker lines) and commit the document.";
}

// The lines of a dump, without their line ends.
std::vector<std::string> DumpLines(const std::string& dump)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(dump.substr(start, end - start));
    return lines;
}

// The first line that begins with the text after its indentation, or -1.
int FindDumpLine(const std::vector<std::string>& lines, const std::string& start)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t text = lines[i].find_first_not_of(' ');
        if (text != std::string::npos && lines[i].compare(text, start.size(), start) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int Indentation(const std::string& line)
{
    return static_cast<int>(line.find_first_not_of(' '));
}

// x, y, w, h of a dump line.
std::vector<int> DumpRect(const std::string& line)
{
    std::vector<int> rect(4, -1);
    const size_t space = line.find(' ', Indentation(line));
    sscanf(line.c_str() + space, " %d,%d,%d,%d", &rect[0], &rect[1], &rect[2], &rect[3]);
    return rect;
}

// The real program on the wizard sample: its own built-in frame holds the
// title, the first page and the Back, Next and Cancel buttons in a row, all
// inside the picture.
TEST_F(TeskRender, TheWizardSampleShowsItsButtonsInTheProgramsFrame)
{
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(kSamplesDir));
    const ProgramRun run = RunProgram(L"Wizard.xml --size 440x360 --dump --prop Text --prop KnownButton");
    SetCurrentDirectoryW(previous);
    ASSERT_EQ(0u, run.exitCode) << run.out;

    const std::vector<std::string> lines = DumpLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines[0].find("KestWizard#wizard 0,0,440,360")) << lines[0];
    const int title = FindDumpLine(lines, "Text#DialogTitle ");
    ASSERT_NE(-1, title) << run.out;
    EXPECT_NE(std::string::npos, lines[title].find("Text=\"Connect the printer on the router\"")) << lines[title];
    EXPECT_NE(-1, FindDumpLine(lines, "VerticalPanel#choose ")) << run.out;
    // The frame's other parts, for the dialog properties that fill them.
    for (const char* part :
        {"Image#DialogIcon ", "Image#DialogCobrandIcon ", "HyperLink#DialogCobrandLink ", "Container#DialogContent "}) {
        EXPECT_NE(-1, FindDumpLine(lines, part)) << part;
    }

    const int row = FindDumpLine(lines, "HorizontalPanel#DialogButtons ");
    ASSERT_NE(-1, row) << run.out;
    const struct {
        const char* line;
        const char* knownButton;
    } buttons[] = {{"Button#back ", "Back"}, {"Button#next ", "Next"}, {"Button#cancel ", "Cancel"}};
    int left = -1;
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.line);
        const int at = FindDumpLine(lines, button.line);
        ASSERT_NE(-1, at) << run.out;
        EXPECT_EQ(Indentation(lines[row]) + 2, Indentation(lines[at])) << "a child of the button row";
        EXPECT_NE(std::string::npos, lines[at].find(std::string("KnownButton=\"") + button.knownButton + "\""));
        const std::vector<int> rect = DumpRect(lines[at]);
        EXPECT_GT(rect[0], left) << "left to right in document order";
        EXPECT_GT(rect[2], 0);
        EXPECT_GT(rect[3], 0);
        EXPECT_LE(rect[0] + rect[2], 440);
        EXPECT_LE(rect[1] + rect[3], 360);
        left = rect[0];
    }
}

// The program's own frame gives the content area the picture's whole width,
// or the width the dialog's content limits give it: as wide as its content
// wants within them, no wider than the picture. The area's padding, 12 on
// each side, lies outside the limits.
TEST_F(TeskRender, TheProgramsFrameGivesTheContentTheWidthTheDialogAsksFor)
{
    struct Case {
        const char* limits;
        int width;
    };
    const Case cases[] = {
        {"", 400},
        {"KestDialogContentMaxWidth='100'", 124},
        {"KestDialogContentWidth='200'", 224},
        {"KestDialogContentMinWidth='300'", 324},
        {"KestDialogContentMinWidth='300' KestDialogContentMaxWidth='100'", 124},
        {"KestDialogContentMinWidth='500'", 400},
    };
    for (const char* dialog : {"KestDialog", "KestWizard"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(dialog) + " " + c.limits);
            const std::wstring file = Write(L"dialog.xml",
                std::string("<") + dialog + " " + c.limits + "><Text>x</Text><Button>OK</Button></" + dialog + ">");
            ASSERT_EQ(0, Run({file, L"--size", L"400x300", L"--dump"})) << err_;
            const std::vector<std::string> lines = DumpLines(out_);
            const int content = FindDumpLine(lines, "Container#DialogContent ");
            ASSERT_NE(-1, content) << out_;
            const std::vector<int> rect = DumpRect(lines[content]);
            EXPECT_EQ(0, rect[0]) << lines[content];
            EXPECT_EQ(c.width, rect[2]) << lines[content];
        }
    }
}

// The built-in frame makes its content area as wide as the picture through a
// minimum width (a filling element would outgrow the dialog's maximum), which
// is then no less than the widest picture the program makes.
TEST_F(TeskRender, TheProgramsFrameGivesTheContentAMinimumWidthOfTheWidestPicture)
{
    // A folder without a frame of its own: the program's frame is served.
    const teskrender::DialogFrameSource frames(folder_.Path());
    tesk::WideString errorText;
    const std::unique_ptr<tesk::KestDialog> dialog =
        tesk::KestDialog::CreateWithFrameOnly(tesk::KestDialog::kDefaultFrameId, errorText);
    ASSERT_TRUE(dialog) << win32::ToUtf8(errorText.CStr());
    ASSERT_NE(nullptr, dialog->FindById(L"DialogFrame")) << "not the program's frame";
    const tesk::Element* content = dialog->FindById(tesk::KestDialog::kContentPart);
    ASSERT_NE(nullptr, content);
    EXPECT_GE(content->GetMinWidth().ToPixels(), teskrender::kMaxRenderSide);
}

// A KestDialogFrame.tesk beside the document is the frame of its dialogs and
// wizards, in place of the built-in one.
TEST_F(TeskRender, ADocumentFoldersOwnFrameReplacesTheBuiltInOne)
{
    const char kDocuments[][120] = {
        "<KestDialog><Text Id='body'>Body</Text><Button Id='ok' KnownButton='Ok'>OK</Button></KestDialog>",
        "<KestWizard><Text Id='body'>Page</Text><Button Id='ok' KnownButton='Next'>Next</Button></KestWizard>",
    };
    for (const char* document : kDocuments) {
        SCOPED_TRACE(document);
        const std::wstring file = Write(L"dialog.xml", document);
        DeleteFileW((folder_.Path() + L"\\KestDialogFrame.tesk").c_str());
        ASSERT_EQ(0, Run({file, L"--size", L"200x150", L"--dump"})) << out_;
        std::vector<std::string> lines = DumpLines(out_);
        ASSERT_LT(1u, lines.size()) << out_;
        EXPECT_EQ(0u, lines[1].find("  VerticalPanel#DialogFrame ")) << out_;
        EXPECT_NE(-1, FindDumpLine(lines, "Text#body ")) << out_;
        EXPECT_NE(-1, FindDumpLine(lines, "Button#ok ")) << out_;

        Write(L"KestDialogFrame.tesk",
            "<VerticalPanel Id='ownFrame'><Container Id='DialogContent'/>"
            "<HorizontalPanel Id='DialogButtons'/></VerticalPanel>");
        ASSERT_EQ(0, Run({file, L"--size", L"200x150", L"--dump"})) << out_;
        lines = DumpLines(out_);
        ASSERT_LT(1u, lines.size()) << out_;
        EXPECT_EQ(0u, lines[1].find("  VerticalPanel#ownFrame 0,0,200,")) << out_;
        EXPECT_EQ(-1, FindDumpLine(lines, "VerticalPanel#DialogFrame ")) << out_;
        const int row = FindDumpLine(lines, "HorizontalPanel#DialogButtons ");
        const int button = FindDumpLine(lines, "Button#ok ");
        ASSERT_NE(-1, button) << out_;
        EXPECT_EQ(row + 1, button) << out_;
    }
}

// A wizard whose Back and Next buttons need the frame's button row, and a
// dialog without buttons, which needs nothing of the frame but its content.
const char kWizardBackNext[] = "<KestWizard><Text>Page</Text><Button Id='back' KnownButton='Back'>Back</Button>"
                               "<Button Id='next' KnownButton='Next'>Next</Button></KestWizard>";
const char kDialogWithoutButtons[] = "<KestDialog><Text Id='body'>Body</Text></KestDialog>";

// Every named part of a frame, each in a container of its own so a case can
// leave any of them out.
std::string FrameWithout(const std::string& missingPart)
{
    const char* const parts[][2] = {{"DialogTitle", "Text"}, {"DialogIcon", "Image"}, {"DialogContent", "Container"},
        {"DialogCobrandIcon", "Image"}, {"DialogCobrandLink", "HyperLink"}, {"DialogButtons", "HorizontalPanel"}};
    std::string frame = "<VerticalPanel Id='ownFrame'>";
    for (const auto& part : parts) {
        if (missingPart.find(part[0]) == std::string::npos)
            frame += std::string("<Container><") + part[1] + " Id='" + part[0] + "'/></Container>";
    }
    return frame + "</VerticalPanel>";
}

// The folder's own frame that does not load is an error that names it with
// the parser's text, for every kind of dialog, instead of the built-in frame's
// absence showing as the document's error or a dialog with no frame at all.
TEST_F(TeskRender, AFolderFrameThatDoesNotParseIsAnErrorThatNamesIt)
{
    const std::string framePath = win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));
    struct Case {
        std::string frame;
        std::string parserText;
    };
    const Case cases[] = {
        {"", "Line 1, character 0: Invalid XML (no element found)."},
        {"<VerticalPanel>\n  <Container Id='DialogContent'>\n</VerticalPanel>\n",
            "Line 3, character 2: Invalid XML (mismatched tag)."},
        {"<VerticalPanel><Container Id='DialogContent'/><Frame/></VerticalPanel>",
            "Line 1, character 46: Unknown element type 'Frame'."},
    };
    for (const Case& c : cases) {
        for (const char* document : {kWizardBackNext, kDialogWithoutButtons}) {
            SCOPED_TRACE(c.frame + " with " + document);
            Write(L"KestDialogFrame.tesk", c.frame);
            const std::wstring file = Write(L"dialog.xml", document);
            EXPECT_EQ(1, Run({file, L"--size", L"200x150", L"--dump"}));
            EXPECT_EQ("error: the dialog frame " + framePath + " could not be loaded: " + c.parserText + "\n", err_);
            EXPECT_EQ("", out_);
        }
    }

    // A document without dialogs does not use the frame.
    const std::wstring file = Write(L"page.xml", "<VerticalPanel Id='page'/>");
    EXPECT_EQ(0, Run({file, L"--size", L"20x10", L"--dump"}));
    EXPECT_EQ("VerticalPanel#page 0,0,20,10\n", out_);
    EXPECT_EQ("", err_);
}

// A folder of the frame's name, or a frame file that cannot be opened, is not
// passed over for the built-in frame either.
TEST_F(TeskRender, AFolderFrameThatCannotBeReadIsAnErrorThatNamesIt)
{
    const std::wstring framePath = folder_.File(L"KestDialogFrame.tesk");
    const std::string prefix = "error: the dialog frame " + win32::ToUtf8(framePath) + " could not be loaded: ";
    const std::wstring file = Write(L"wizard.xml", kWizardBackNext);

    ASSERT_TRUE(CreateDirectoryW(framePath.c_str(), nullptr));
    EXPECT_EQ(1, Run({file, L"--size", L"200x150", L"--dump"}));
    EXPECT_EQ(prefix + "it is a folder, not a file.\n", err_);
    ASSERT_TRUE(RemoveDirectoryW(framePath.c_str()));

    Write(L"KestDialogFrame.tesk", FrameWithout(""));
    {
        // Open for writing and shared with nobody, so it cannot be read.
        const win32::UniqueKernelHandle held(
            CreateFileW(framePath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(1, Run({file, L"--size", L"200x150", L"--dump"}));
        EXPECT_EQ(prefix + "it could not be read (Windows error 32).\n", err_);
    }
    EXPECT_EQ(0, Run({file, L"--size", L"200x150", L"--dump"})) << out_;
    EXPECT_EQ("", err_);
}

// A frame that loads but lacks named parts gets one warning line that names
// them; the dialog then does without them, so a wizard's buttons without a
// button row are refused as the document's error.
TEST_F(TeskRender, AFolderFrameWithoutSomePartsIsWarnedAboutOnce)
{
    const std::string warning =
        "warning: the dialog frame " + win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk")) + " lacks these parts: ";
    struct Case {
        std::string missingParts;
        const char* document;
        int exitCode;
        std::string out;  // the dump's first line, or the error after the warning
    };
    const Case cases[] = {
        {"DialogButtons", kWizardBackNext, 1,
            "error: Line 1, character 29: Could not add the 'Button' element as a child of the 'KestWizard' element "
            "(The element can only have one child.)."},
        {"DialogButtons", kDialogWithoutButtons, 0, "KestDialog 0,0,200,150"},
        {"DialogTitle, DialogIcon, DialogCobrandIcon, DialogCobrandLink", kWizardBackNext, 0, "KestWizard 0,0,200,150"},
        // Without a content area the dialog takes children as a plain window
        // does, and the frame is its one child already.
        {"DialogContent", kDialogWithoutButtons, 1,
            "error: Line 1, character 12: Could not add the 'Text' element as a child of the 'KestDialog' element "
            "(The element can only have one child.)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingParts + " with " + c.document);
        Write(L"KestDialogFrame.tesk", FrameWithout(c.missingParts));
        const std::wstring file = Write(L"dialog.xml", c.document);
        EXPECT_EQ(c.exitCode, Run({file, L"--size", L"200x150", L"--dump"}));
        if (c.exitCode == 0) {
            EXPECT_EQ(c.out, out_.substr(0, out_.find('\n')));
            EXPECT_EQ(warning + c.missingParts + "\n", err_);
        } else {
            EXPECT_EQ("", out_);
            EXPECT_EQ(warning + c.missingParts + "\n" + c.out + "\n", err_);
        }
    }

    // A whole frame, no warning.
    Write(L"KestDialogFrame.tesk", FrameWithout(""));
    const std::wstring file = Write(L"dialog.xml", kWizardBackNext);
    EXPECT_EQ(0, Run({file, L"--size", L"200x150", L"--dump"})) << out_;
    EXPECT_EQ("", err_);
}

// A frame is judged as the dialog loads it: into the dialog itself, which a
// wizard still is while it loads its frame. A frame whose root is the
// dialog's window type, or a base of it, sets up the dialog and is used as
// before; a window of another type is a window inside a window, which the
// dialog refuses (a wizard would then show without any frame).
TEST_F(TeskRender, AFolderFrameIsJudgedAsTheDialogLoadsIt)
{
    const std::string framePath = win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));
    const std::string warning = "warning: the dialog frame " + framePath + " lacks these parts: ";
    const std::string lacksAllButContent =
        warning + "DialogButtons, DialogTitle, DialogIcon, DialogCobrandIcon, DialogCobrandLink\n";
    const std::string refused = "error: the dialog frame " + framePath +
        " could not be loaded: Line 1, character 0: Could not add the 'KestWizard' element as a child of the "
        "'KestDialog' element ('WindowBase' elements cannot be children of other elements.).\n";
    const char kDialog[] = "<KestDialog><Text>x</Text></KestDialog>";
    const char kWizard[] = "<KestWizard><Text>x</Text></KestWizard>";
    const char kDialogRoot[] = "<KestDialog><Container Id='DialogContent'/></KestDialog>";
    const char kWizardRoot[] = "<KestWizard><Container Id='DialogContent'/></KestWizard>";
    struct Case {
        const char* frame;
        const char* document;
        int exitCode;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {kDialogRoot, kDialog, 0,
            "KestDialog 0,0,200,150\n"
            "  Container#DialogContent 0,0,200,150\n"
            "    Text 0,0,200,150\n",
            lacksAllButContent},
        {kDialogRoot, kWizard, 0,
            "KestWizard 0,0,200,150\n"
            "  Container#DialogContent 0,0,200,150\n"
            "    OverlapPanel#WizardPages 0,0,200,150\n"
            "      Text 0,0,200,150\n",
            lacksAllButContent},
        {"<Window KestDialogTitle='Frame title'><Container Id='DialogContent'/></Window>", kDialog, 0,
            "KestDialog 0,0,200,150\n"
            "  Container#DialogContent 0,0,200,150\n"
            "    Text 0,0,200,150\n",
            lacksAllButContent + "warning: the dialog frame " + framePath +
                " sets KestDialogTitle on its root, where it has no effect: set it on the dialog\n"},
        {kWizardRoot, kWizard, 1, "", refused},
        {kWizardRoot, kDialog, 1, "", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " with " + c.document);
        Write(L"KestDialogFrame.tesk", c.frame);
        const std::wstring file = Write(L"dialog.xml", c.document);
        EXPECT_EQ(c.exitCode, Run({file, L"--size", L"200x150", L"--dump"}));
        EXPECT_EQ(c.out, out_);
        EXPECT_EQ(c.err, err_);
    }
}

// A frame whose root is a window type is the dialog itself, which holds one
// child: it keeps the root's first child as the frame and puts the next into
// DialogContent (buttons into DialogButtons), so the warning names the root,
// not DialogContent, whose content is then the root's doing. Content that the
// frame writes into DialogContent is still the part's fault.
TEST_F(TeskRender, AFolderFramesWindowRootWithSeveralChildrenIsWarnedAbout)
{
    const std::string warning = "warning: the dialog frame " + win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));
    const std::string lacksTheRest = "lacks these parts: DialogTitle, DialogIcon, DialogCobrandIcon, DialogCobrandLink";
    const std::string crowded =
        " children, but a frame whose root is a window type holds one child: put the parts in one panel";
    const std::string contentTaken = "error: Line 1, character 12: Could not add the 'Text' element as a child of the "
                                     "'KestDialog' element (The element can only have one child.).\n";
    struct Case {
        const char* frame;
        std::string faults;  // after the frame's path
        int exitCode;
        std::string error;  // the document's, after the warning
    };
    const Case cases[] = {
        {"<KestDialog><Container Id='DialogContent'/><HorizontalPanel Id='DialogButtons'/></KestDialog>",
            "has a KestDialog root with 2" + crowded + "; " + lacksTheRest, 1, contentTaken},
        {"<Window><Container Id='DialogContent'/><HorizontalPanel Id='DialogButtons'/></Window>",
            "has a Window root with 2" + crowded + "; " + lacksTheRest, 1, contentTaken},
        // The third child is a button: DialogContent holds the second already.
        {"<KestDialog><VerticalPanel><Container Id='DialogContent'/><HorizontalPanel Id='DialogButtons'/>"
         "</VerticalPanel><Text>Extra</Text><Button>Extra</Button></KestDialog>",
            "has a KestDialog root with 3" + crowded + "; " + lacksTheRest, 1, contentTaken},
        // Both faults: the second child is a button, which went to the buttons
        // beside the content the frame wrote.
        {"<KestDialog><VerticalPanel><Container Id='DialogContent'><Text>Placeholder</Text></Container>"
         "<HorizontalPanel Id='DialogButtons'/></VerticalPanel><Button>Extra</Button></KestDialog>",
            "has a KestDialog root with 2" + crowded + "; " + lacksTheRest +
                "; has these parts of the wrong kind: DialogContent (should be an empty panel for one child)",
            1, contentTaken},
        // One child: the content the frame wrote is the part's fault alone.
        {"<KestDialog><VerticalPanel><Container Id='DialogContent'><Text>Placeholder</Text></Container>"
         "<HorizontalPanel Id='DialogButtons'/></VerticalPanel></KestDialog>",
            lacksTheRest +
                "; has these parts of the wrong kind: DialogContent (should be an empty panel for one child)",
            1, contentTaken},
        // Resources, tooltips and expression properties are not children.
        {"<KestDialog xmlns:expr='urn:schemas:kestnetworks-com:tesk:expressions'>"
         "<Resource.String Id='s' Text='x'/><expr:Property Name='p' NumberValue='1'/><ToolTip/>"
         "<VerticalPanel><Container Id='DialogContent'/><HorizontalPanel Id='DialogButtons'/></VerticalPanel>"
         "</KestDialog>",
            lacksTheRest, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Write(L"KestDialogFrame.tesk", c.frame);
        const std::wstring file = Write(L"dialog.xml", kDialogWithoutButtons);
        EXPECT_EQ(c.exitCode, Run({file, L"--size", L"200x150", L"--dump"}));
        EXPECT_EQ(warning + " " + c.faults + "\n" + c.error, err_);
        EXPECT_EQ(c.exitCode == 0, !out_.empty()) << out_;
    }
}

// The parser sets the root's attributes on the dialog before the frame's
// parts exist: the dialog's own properties do nothing there and are warned
// about, one line each in the order written; the window's own take effect. A
// bound one is not warned about: its later values reach the parts.
TEST_F(TeskRender, ADialogsOwnPropertiesOnAFolderFramesRootAreWarnedAbout)
{
    const std::string warning = "warning: the dialog frame " + win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));
    const std::string noEffect = " on its root, where it has no effect: set it on the dialog\n";
    const std::string parts = "<VerticalPanel><Text Id='DialogTitle'/><Image Id='DialogIcon'/>"
                              "<Image Id='DialogCobrandIcon'/><HyperLink Id='DialogCobrandLink'/>"
                              "<Container Id='DialogContent'/><HorizontalPanel Id='DialogButtons'/></VerticalPanel>";
    struct Case {
        std::string frame;
        std::string err;
    };
    const Case cases[] = {
        {"<KestDialog Title='Frame title' KestDialogTitle='Heading' MinWidth='10' KestDialogContentWidth='100' "
         "KestDialogIconId='file:icon.png' KestDialogCobrandIconId='file:icon.png' "
         "KestDialogCobrandLinkId='file:icon.png' KestDialogCobrandTarget='https://example.com' "
         "KestDialogContentMinWidth='1' KestDialogContentMaxWidth='2'>" +
                parts + "</KestDialog>",
            warning + " sets KestDialogTitle" + noEffect + warning + " sets KestDialogContentWidth" + noEffect +
                warning + " sets KestDialogIconId" + noEffect + warning + " sets KestDialogCobrandIconId" + noEffect +
                warning + " sets KestDialogCobrandLinkId" + noEffect + warning + " sets KestDialogCobrandTarget" +
                noEffect + warning + " sets KestDialogContentMinWidth" + noEffect + warning +
                " sets KestDialogContentMaxWidth" + noEffect},
        {"<Window Title='Frame title' KestDialogTitle='Heading'>" + parts + "</Window>",
            warning + " sets KestDialogTitle" + noEffect},
        {"<KestDialog Title='Frame title' KestDialogTitle=\"~'Heading'\">" + parts + "</KestDialog>", ""},
        {"<KestDialog Title='Frame title'>" + parts + "</KestDialog>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Write(L"KestDialogFrame.tesk", c.frame);
        const std::wstring file = Write(L"dialog.xml", kDialogWithoutButtons);
        ASSERT_EQ(0, Run({file, L"--size", L"200x150", L"--dump", L"--prop", L"Title", L"--prop", L"Text"}));
        EXPECT_EQ(c.err, err_);
        const std::vector<std::string> lines = DumpLines(out_);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("KestDialog 0,0,200,150 Title=\"Frame title\"", lines[0]);
        const int title = FindDumpLine(lines, "Text#DialogTitle ");
        ASSERT_NE(-1, title) << out_;
        EXPECT_NE(std::string::npos, lines[title].find(" Text=\"\"")) << lines[title];
    }
}

// Only a dialog asking for the frame has it checked: a document that includes
// a resource of the frame's name gets the folder's file, and no word about
// dialog parts.
TEST_F(TeskRender, AnIncludeOfTheFramesNameIsNoDialogAskingForIt)
{
    Write(L"KestDialogFrame.tesk", "<Container Id='included' MinWidth='5' MinHeight='4'/>");
    const std::wstring file =
        Write(L"page.xml", "<VerticalPanel><Include ResourceId='KestDialogFrame.tesk'/></VerticalPanel>");
    EXPECT_EQ(0, Run({file, L"--size", L"20x10", L"--dump"})) << err_;
    EXPECT_NE(-1, FindDumpLine(DumpLines(out_), "Container#included 0,0,5,4")) << out_;
    EXPECT_EQ("", err_);
}

// A dialog or wizard whose own Id is one of its parts', given on the
// document's root or on the folder frame's, renders as the same markup with
// another Id: the parts are inside the dialog, never the dialog itself.
TEST_F(TeskRender, APartsIdOnADialogsRootRendersAsAnyOtherId)
{
    const std::string dialog = "<KestDialog><Text>x</Text><Button>OK</Button></KestDialog>";
    struct Case {
        const char* where;
        std::string frame;  // none for the built-in one; %ID% is the Id
        std::string document;
    };
    const Case cases[] = {
        {"dialog", "", "<KestDialog Id='%ID%'><Text>x</Text><Button>OK</Button></KestDialog>"},
        {"wizard", "", "<KestWizard Id='%ID%'><Text>one</Text><Text>two</Text><Button>OK</Button></KestWizard>"},
        {"Window frame", "<Window Id='%ID%'>" + FrameWithout("") + "</Window>", dialog},
        {"empty Window frame", "<Window Id='%ID%'/>", "<KestDialog/>"},
        {"KestDialog frame", "<KestDialog Id='%ID%'>" + FrameWithout("") + "</KestDialog>", dialog},
    };
    const auto withId = [](std::string text, const std::string& id) {
        for (size_t at = text.find("%ID%"); at != std::string::npos; at = text.find("%ID%", at + id.size()))
            text.replace(at, 4, id);
        return text;
    };
    // The exit code, the dump with the Id on its root line renamed, and
    // standard error.
    const auto render = [&](const Case& c, const std::string& id) {
        const std::wstring framePath = folder_.File(L"KestDialogFrame.tesk");
        DeleteFileW(framePath.c_str());
        if (!c.frame.empty())
            Write(L"KestDialogFrame.tesk", withId(c.frame, id));
        const std::wstring file = Write(L"dialog.xml", withId(c.document, id));
        const int exitCode = Run({file, L"--size", L"200x150", L"--dump"});
        std::string dump = out_;
        const size_t rootId = dump.find("#" + id + " ");
        if (rootId != std::string::npos && rootId < dump.find('\n'))
            dump.replace(rootId + 1, id.size(), "Renamed");
        return std::to_string(exitCode) + "\n" + dump + err_;
    };
    for (const Case& c : cases) {
        const std::string renamed = render(c, "Renamed");
        EXPECT_EQ(0u, renamed.find("0\n")) << c.where << "\n" << renamed;
        for (const char* id : {"DialogContent", "DialogButtons", "DialogTitle", "DialogIcon", "DialogCobrandIcon",
                 "DialogCobrandLink", "WizardPages"})
            EXPECT_EQ(renamed, render(c, id)) << c.where << ", Id " << id;
    }
}

// The frame of FrameWithout with one part's element written as given.
std::string FrameWithPart(const std::string& missingParts, const std::string& part, const std::string& element)
{
    std::string frame = FrameWithout(missingParts);
    const std::string id = " Id='" + part + "'/>";
    const size_t end = frame.find(id) + id.size();
    const size_t start = frame.rfind('<', end - id.size());
    return frame.replace(start, end - start, element);
}

// A part the dialog finds but cannot use is named in the frame's warning with
// the kind it should be: the dialog would lose it in silence, or refuse the
// user's document for it. The kind is judged by what the dialog does with the
// part, so any element that serves is good.
TEST_F(TeskRender, AFolderFramesPartsOfTheWrongKindAreWarnedAbout)
{
    const std::string warning = "warning: the dialog frame " + win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));
    struct Case {
        std::string frame;
        const char* document;
        std::string faults;  // after the frame's path; empty for no warning
        int exitCode;
        std::string error;  // the document's error after the warning, or empty
    };
    const Case cases[] = {
        {FrameWithPart("", "DialogIcon", "<Text Id='DialogIcon'/>"), kDialogWithoutButtons,
            "has these parts of the wrong kind: DialogIcon (should be an Image)", 0, ""},
        {FrameWithPart("", "DialogCobrandIcon", "<HyperLink Id='DialogCobrandIcon'/>"), kDialogWithoutButtons,
            "has these parts of the wrong kind: DialogCobrandIcon (should be an Image)", 0, ""},
        {FrameWithPart("", "DialogTitle", "<Image Id='DialogTitle'/>"), kWizardBackNext,
            "has these parts of the wrong kind: DialogTitle (should be an element that shows text)", 0, ""},
        {FrameWithPart("", "DialogCobrandLink", "<Text Id='DialogCobrandLink'/>"), kDialogWithoutButtons,
            "has these parts of the wrong kind: DialogCobrandLink (should be a HyperLink)", 0, ""},
        {FrameWithPart("", "DialogButtons", "<Container Id='DialogButtons'/>"), kWizardBackNext,
            "has these parts of the wrong kind: DialogButtons (should be a panel for several children)", 1,
            "error: Line 1, character 79: Could not add the 'Button' element as a child of the 'KestWizard' element "
            "(The element can only have one child.)."},
        {FrameWithPart("", "DialogButtons", "<Text Id='DialogButtons'/>"), kWizardBackNext,
            "has these parts of the wrong kind: DialogButtons (should be a panel for several children)", 1,
            "error: Line 1, character 29: Could not add the 'Button' element as a child of the 'KestWizard' element "
            "(The element cannot have children.)."},
        {FrameWithPart("", "DialogContent", "<Text Id='DialogContent'/>"), kDialogWithoutButtons,
            "has these parts of the wrong kind: DialogContent (should be an empty panel for one child)", 1,
            "error: Line 1, character 12: Could not add the 'Text' element as a child of the 'KestDialog' element "
            "(The element cannot have children.)."},
        {FrameWithPart("", "DialogContent", "<Text Id='DialogContent'/>"), kWizardBackNext,
            "has these parts of the wrong kind: DialogContent (should be an empty panel for one child)", 1,
            "error: Line 1, character 12: Could not add the 'Text' element as a child of the 'KestWizard' element "
            "(The element cannot have children.)."},
        {FrameWithPart("", "DialogContent", "<Container Id='DialogContent'><Text>Placeholder</Text></Container>"),
            kDialogWithoutButtons,
            "has these parts of the wrong kind: DialogContent (should be an empty panel for one child)", 1,
            "error: Line 1, character 12: Could not add the 'Text' element as a child of the 'KestDialog' element "
            "(The element can only have one child.)."},
        {FrameWithPart("DialogCobrandLink", "DialogIcon", "<Text Id='DialogIcon'/>"), kDialogWithoutButtons,
            "lacks these parts: DialogCobrandLink; has these parts of the wrong kind: DialogIcon (should be an Image)",
            0, ""},
        // Kinds the dialog uses as well as the usual ones.
        {FrameWithPart("", "DialogContent", "<VerticalPanel Id='DialogContent'/>"), kWizardBackNext, "", 0, ""},
        {FrameWithPart("", "DialogButtons", "<GridPanel Id='DialogButtons' Columns='3'/>"), kWizardBackNext, "", 0, ""},
        {FrameWithPart("", "DialogTitle", "<Button Id='DialogTitle'/>"), kWizardBackNext, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + " with " + c.document);
        Write(L"KestDialogFrame.tesk", c.frame);
        const std::wstring file = Write(L"dialog.xml", c.document);
        EXPECT_EQ(c.exitCode, Run({file, L"--size", L"200x150", L"--dump"}));
        const std::string warned = c.faults.empty() ? "" : warning + " " + c.faults + "\n";
        EXPECT_EQ(warned + (c.error.empty() ? "" : c.error + "\n"), err_);
        EXPECT_EQ(c.exitCode == 0, !out_.empty()) << out_;
    }
}

// The real program: the error ends it with exit code 1, the warning leaves
// the preview's exit code.
TEST_F(TeskRender, TheProgramReportsTheFolderFrame)
{
    const std::string framePath = win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));
    const std::wstring file = Write(L"dialog.xml", kDialogWithoutButtons);
    const std::wstring arguments = L"\"" + file + L"\" --size 200x150";

    Write(L"KestDialogFrame.tesk", "");
    ProgramRun run = RunProgram(arguments);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ("error: the dialog frame " + framePath +
            " could not be loaded: Line 1, character 0: Invalid XML (no element found).\n",
        run.out);

    Write(L"KestDialogFrame.tesk", FrameWithout("DialogButtons"));
    run = RunProgram(arguments);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ("warning: the dialog frame " + framePath + " lacks these parts: DialogButtons\n", run.out);
}

// The real program with its standard output and standard error in files of
// their own, as a shell's redirections give them.
struct RedirectedRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

RedirectedRun RunProgramRedirected(
    const std::wstring& arguments, const std::wstring& outPath, const std::wstring& errPath)
{
    RedirectedRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    {
        win32::UniqueKernelHandle outFile(CreateFileW(
            outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        win32::UniqueKernelHandle errFile(CreateFileW(
            errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!outFile || !errFile)
            return run;
        const StartedProgram program = StartProgram(arguments, outFile.get(), errFile.get());
        if (!program.process)
            return run;
        run.exitCode = WaitForExitCode(program.process);
    }
    run.out = testsupport::ReadFileBytes(outPath);
    run.err = testsupport::ReadFileBytes(errPath);
    return run;
}

// The usage asked for goes to standard output, where a pager or a file takes
// it; asked for wrongly, to standard error.
TEST_F(TeskRender, TheProgramGivesTheUsageAskedForOnStandardOutput)
{
    const std::wstring out = folder_.File(L"out.txt");
    const std::wstring err = folder_.File(L"err.txt");
    for (const wchar_t* help : {L"--help", L"-h"}) {
        SCOPED_TRACE(win32::ToUtf8(help));
        const RedirectedRun run = RunProgramRedirected(help, out, err);
        EXPECT_EQ(0u, run.exitCode);
        EXPECT_EQ(std::string(teskrender::kRenderUsage) + "\n", run.out);
        EXPECT_EQ("", run.err);
    }
    const RedirectedRun run = RunProgramRedirected(L"--helpful", out, err);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(std::string("unknown option --helpful\n") + teskrender::kRenderUsage + "\n", run.err);
}

// What "TeskRender.exe page.xml --dump > tree.txt" leaves: the dump or
// nothing in the file, and every error and warning line on standard error,
// where the user sees it.
TEST_F(TeskRender, TheProgramKeepsErrorsAndWarningsOffStandardOutput)
{
    const std::wstring tree = folder_.File(L"tree.txt");
    const std::wstring errors = folder_.File(L"errors.txt");
    const std::string framePath = win32::ToUtf8(folder_.File(L"KestDialogFrame.tesk"));

    const std::wstring bad = Write(L"bad.xml", "<VerticalPanel><Nope/></VerticalPanel>");
    RedirectedRun run = RunProgramRedirected(L"\"" + bad + L"\" --size 30x20 --dump", tree, errors);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_EQ("error: Line 1, character 15: Unknown element type 'Nope'.\n", run.err);

    const std::wstring dialog = Write(L"dialog.xml", kDialogWithoutButtons);
    Write(L"KestDialogFrame.tesk", "");
    run = RunProgramRedirected(L"\"" + dialog + L"\" --size 200x150 --dump", tree, errors);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_EQ("error: the dialog frame " + framePath +
            " could not be loaded: Line 1, character 0: Invalid XML (no element found).\n",
        run.err);

    Write(L"KestDialogFrame.tesk", FrameWithout("DialogButtons"));
    run = RunProgramRedirected(L"\"" + dialog + L"\" --size 200x150 --dump", tree, errors);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(0u, run.out.find("KestDialog 0,0,200,150\n")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("warning")) << run.out;
    EXPECT_EQ("warning: the dialog frame " + framePath + " lacks these parts: DialogButtons\n", run.err);
}

}  // namespace

namespace {

// The documents the demo renders stay valid as the controls change.
TEST_F(TeskRender, TheSampleDocumentsRender)
{
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(kSamplesDir));
    for (const wchar_t* sample : {L"Sample.xml", L"Gallery.xml", L"Wizard.xml"}) {
        const std::wstring png = folder_.Path() + L"\\" + sample + L".png";
        EXPECT_EQ(0, Run({sample, L"--size", L"480x900", L"--png", png, L"--dump"})) << out_ << err_;
        EXPECT_EQ(std::string::npos, err_.find("error:")) << err_;
    }
    SetCurrentDirectoryW(previous);
}

}  // namespace

namespace {

// Each control's properties go in through markup attributes and come back
// through the renderer's dump as the control formats them.
TEST_F(TeskRender, ControlPropertiesRoundTripThroughMarkupAndTheDump)
{
    struct Case {
        const char* element;  // one element with its attributes, no children
        const wchar_t* property;
        const char* expected;  // the property's part of the dump line
    };
    const Case cases[] = {
        {"<Text Text='a&amp;&amp;b' WordWrap='false'/>", L"WordWrap", "WordWrap=\"false\""},
        {"<Text TextClipping='PathEllipsis'/>", L"TextClipping", "TextClipping=\"PathEllipsis\""},
        {"<Text MaxLines='3'/>", L"MaxLines", "MaxLines=\"3\""},
        {"<Text HorizontalAlignment='Center'/>", L"HorizontalAlignment", "HorizontalAlignment=\"Center\""},
        {"<ProgressBar Progress='42'/>", L"Progress", "Progress=\"42\""},
        {"<Image Opacity='96'/>", L"Opacity", "Opacity=\"96\""},
        {"<Image AnimationMode='Bounce'/>", L"AnimationMode", "AnimationMode=\"Bounce\""},
        {"<Image HorizontalStretchMode='Tile'/>", L"HorizontalStretchMode", "HorizontalStretchMode=\"Tile\""},
        {"<Button Text='Go' KnownButton='Next'/>", L"KnownButton", "KnownButton=\"Next\""},
        {"<Button Text='Go' IsDefaultButton='true'/>", L"IsDefaultButton", "IsDefaultButton=\"true\""},
        {"<Button Target='~~x'/>", L"Target", "Target=\"~x\""},
        {"<CheckBox Checked='true'/>", L"Checked", "Checked=\"true\""},
        {"<RadioButton RadioGroupId='g' Selected='true'/>", L"RadioGroupId", "RadioGroupId=\"g\""},
        {"<HyperLink HoverTextColor='#123456'/>", L"HoverTextColor", "HoverTextColor=\"#123456\""},
        {"<GridPanel Columns='4'/>", L"Columns", "Columns=\"4\""},
        {"<BulletedList BulletFormat='(#)'/>", L"BulletFormat", "BulletFormat=\"(#)\""},
        {"<SpeechBubble ArrowOffset='7'/>", L"ArrowOffset", "ArrowOffset=\"7\""},
        {"<CrossFadePanel FadeMode='PausedOnSecondChild'/>", L"FadeMode", "FadeMode=\"PausedOnSecondChild\""},
        {"<HorizontalLine MinWidth='9'/>", L"MinWidth", "MinWidth=\"9\""},
        {"<HorizontalSlider MaxPosition='10' Position='4'/>", L"Position", "Position=\"4\""},
        {"<VerticalScrollBar ScrollPageSize='5'/>", L"ScrollPageSize", "ScrollPageSize=\"5\""},
        {"<ScrollPanel ScrollBars='Both'/>", L"ScrollBars", "ScrollBars=\"Both\""},
        {"<RichText MaxLines='2'/>", L"MaxLines", "MaxLines=\"2\""},
        {"<TabContainer TabButtonImageId='strip'/>", L"TabButtonImageId", "TabButtonImageId=\"strip\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const std::wstring file =
            Write(L"control.xml", std::string("<VerticalPanel>") + c.element + "</VerticalPanel>");
        ASSERT_EQ(0, Run({file, L"--size", L"200x100", L"--dump", L"--prop", c.property})) << out_;
        const size_t second = out_.find('\n');
        ASSERT_NE(std::string::npos, second) << out_;
        const std::string line = out_.substr(second + 1);
        EXPECT_NE(std::string::npos, line.find(c.expected)) << line;
    }
}

}  // namespace

namespace {

// Grid layouts through markup: fills share the spare space, minimum sizes and
// paddings widen their column, right-to-left mirrors the columns with their
// paddings, and row groups size their rows and columns from all their cells.
TEST_F(TeskRender, GridLayoutsThroughTheDump)
{
    const char kGrid[] =
        "<GridPanel %s Columns='2' Column1.MinWidth='20' Row0.FillVertical='true' DefaultColumnPaddingLeft='2'"
        "    Column0.FillHorizontal='true' FillHorizontal='true' FillVertical='true'>"
        "  <Container MinWidth='10' MinHeight='5'/><Container MinWidth='10' MinHeight='5'/>"
        "  <Container MinWidth='10' MinHeight='5'/><Container MinWidth='10' MinHeight='8'/>"
        "</GridPanel>";
    char leftToRight[600];
    char rightToLeft[600];
    snprintf(leftToRight, sizeof(leftToRight), kGrid, "");
    snprintf(rightToLeft, sizeof(rightToLeft), kGrid, "LayoutDirection='RightToLeft'");
    struct Case {
        std::string grid;
        std::string dump;  // without the root's line
    };
    const Case cases[] = {
        {leftToRight,
            "  GridPanel 0,0,60,40\n"
            "    Container 2,0,10,5\n"
            "    Container 40,0,10,5\n"
            "    Container 2,32,10,5\n"
            "    Container 40,32,10,8\n"},
        {rightToLeft,
            "  GridPanel 0,0,60,40\n"
            "    Container 48,0,10,5\n"
            "    Container 10,0,10,5\n"
            "    Container 48,32,10,5\n"
            "    Container 10,32,10,8\n"},
        {"<RowGridPanel DefaultRowPaddingBottom='3'>"
         "  <Row><Container MinWidth='6' MinHeight='4'/><Container MinWidth='9' MinHeight='2'/></Row>"
         "  <Row><Container MinWidth='12' MinHeight='5'/></Row>"
         "</RowGridPanel>",
            "  RowGridPanel 0,0,21,15\n"
            "    Row 0,0,21,7\n"
            "      Container 0,0,6,4\n"
            "      Container 12,0,9,2\n"
            "    Row 0,7,21,8\n"
            "      Container 0,7,12,5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const std::wstring file = Write(L"grid.xml", "<VerticalPanel>" + c.grid + "</VerticalPanel>");
        ASSERT_EQ(0, Run({file, L"--size", L"60x40", L"--dump"})) << out_;
        EXPECT_EQ("VerticalPanel 0,0,60,40\n" + c.dump, out_);
    }
}

}  // namespace
