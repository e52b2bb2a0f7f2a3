// The process's own configuration: loaded once, by the first declaration,
// from config.xml beside the program. Each case runs a copy of the child
// program in a folder of its own.
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The name is appended as it stands, so ProgramFolder() has to end with a path separator.
std::wstring ChildProgram()
{
    return testsupport::ProgramFolder() + L"utillib_config_child.exe";
}

// Runs the program with the arguments and gives its output (CR removed).
std::string Run(const std::wstring& program, const std::wstring& args)
{
    // The TRUE makes both pipe ends inheritable. The child needs that for the write end, since it
    // receives it as its standard output.
    SECURITY_ATTRIBUTES sa {sizeof sa, nullptr, TRUE};
    win32::UniqueKernelHandle readEnd;
    win32::UniqueKernelHandle writeEnd;
    if (!CreatePipe(readEnd.put(), writeEnd.put(), &sa, 0))
        return "pipe failed";
    // The read end belongs to this process alone, so it is taken out of inheritance again before
    // the child starts.
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd.get();
    si.hStdError = writeEnd.get();
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi {};
    // The path is quoted because it may contain spaces, and it comes first so that the child sees
    // it as argv[0]. CreateProcessW may write into this buffer, which is why it is a modifiable
    // string and not a literal.
    std::wstring cmd = L"\"" + program + L"\" " + args;
    BOOL ok = CreateProcessW(program.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // Only the child writes now: the read ends when it exits.
    writeEnd.reset();
    std::string out;
    if (ok) {
        win32::UniqueKernelHandle process(pi.hProcess);
        win32::UniqueKernelHandle thread(pi.hThread);
        char buf[4096];
        DWORD n = 0;
        // Reading comes before waiting: a child that fills the pipe's buffer blocks until someone
        // reads, so waiting first could leave both sides stuck. The loop ends when the last write
        // handle closes and ReadFile fails.
        while (ReadFile(readEnd.get(), buf, sizeof buf, &n, nullptr) && n)
            out.append(buf, n);
        // Output can end slightly before the process does. The wait lets the child's copy of the
        // program go out of use before the caller drops its folder.
        WaitForSingleObject(process.get(), 60000);
    } else {
        out = "start failed";
    }
    readEnd.reset();
    // Has() looks for a line followed directly by a line feed, so a CR left in place would make
    // each comparison fail.
    std::string clean;
    for (char c : out)
        if (c != '\r')
            clean += c;
    return clean;
}

// One complete run: the constructor prepares the folder, starts the child and keeps its output, so
// a test only has to inspect the result. The folder is declared first and therefore outlives the
// output. The file name given to the copy matters, because the child's behaviour depends on what
// its program is called.
struct ChildRun {
    testsupport::TempFolder dir;
    std::string output;
    ChildRun(const wchar_t* exeName, const char* configXml, const std::wstring& args)
    {
        std::wstring exe = dir.File(exeName);
        CopyFileW(ChildProgram().c_str(), exe.c_str(), FALSE);
        // Null means no file at all, which is a different case from an empty or broken one.
        if (configXml)
            dir.Write(L"config.xml", configXml);
        output = Run(exe, args);
    }
    // The added line feed anchors the end of the line, so "Child.Int 3 5 5" does not match
    // "Child.Int 3 5 50". The start is not anchored.
    bool Has(const std::string& line) const { return output.find(line + "\n") != std::string::npos; }
};

// Child.Late, Child.Override and OutputToLog have no entry here on purpose: their values must come
// from declarations or overrides. GlobalTrace is off here so that an override of it shows.
const char kConfig[] = "<configuration><diagnostics><switches>"
                       "<trace_switch name=\"GlobalTrace\" level=\"off\"/>"
                       "<trace_switch name=\"Child.Bool\" level=\"warning\"/>"
                       "<switch name=\"Child.Int\" value=\"5\" if=\"ship\"/>"
                       "<switch name=\"Child.First\" value=\"2\"/>"
                       "</switches></diagnostics></configuration>";

// The spaces split this into one argument per switch. In the expected lines the first number after
// a name is the switch's kind: 1 for trace, 2 for bool, 3 for int.
const wchar_t kNames[] = L"GlobalTrace Child.First Child.Bool Child.Int Child.Late Child.Override OutputToLog";

TEST(ConfigProcess, StartUpOrderIsExplicit)
{
    ChildRun run(L"child.exe", nullptr, L"");
    // The host object sees the configuration constructed but not loaded; the
    // first declaration loads it; the object linked first comes last.
    EXPECT_TRUE(run.Has("order host:0 first:1 core:1 tracelog:1 rest:1 late:1")) << run.output;
}

// Shows the precedence of the three sources. An override beats the file (GlobalTrace is off there
// but reads 3), and the file beats the declaration: Child.First is 1 0 0 without a file, but the
// file's entry makes it 3 2 2. The level "warning" reads as 2.
TEST(ConfigProcess, ConfigXmlBesideTheProgram)
{
    ChildRun run(L"child.exe", kConfig, kNames);
    EXPECT_TRUE(run.Has("loaded 1")) << run.output;
    EXPECT_TRUE(run.Has("GlobalTrace 1 3 3")) << "the overrides run after the file: " << run.output;
    EXPECT_TRUE(run.Has("Child.First 3 2 2")) << "the file's entry keeps its kind: " << run.output;
    EXPECT_TRUE(run.Has("Child.Bool 1 2 2")) << "a bool declaration keeps the file's trace switch: " << run.output;
    EXPECT_TRUE(run.Has("Child.Int 3 5 5")) << run.output;
    EXPECT_TRUE(run.Has("Child.Late 2 1 1")) << run.output;
    EXPECT_TRUE(run.Has("Child.Override 1 3 3")) << run.output;
    EXPECT_TRUE(run.Has("OutputToLog 2 0 0")) << run.output;
}

TEST(ConfigProcess, MissingOrMalformedConfigXml)
{
    // A missing file and a truncated one must give the same result: the configuration still counts
    // as loaded, with declared defaults plus overrides. The cast gives both list elements one
    // type, without which the list's type cannot be deduced.
    for (const char* config : {static_cast<const char*>(nullptr), "<configuration><diagnostics>"}) {
        SCOPED_TRACE(config ? config : "(none)");
        ChildRun run(L"child.exe", config, kNames);
        EXPECT_TRUE(run.Has("loaded 1")) << run.output;
        EXPECT_TRUE(run.Has("GlobalTrace 1 3 3")) << run.output;
        EXPECT_TRUE(run.Has("Child.Bool 2 1 1")) << "declared default: " << run.output;
        EXPECT_TRUE(run.Has("Child.Int 3 17 17")) << run.output;
        EXPECT_TRUE(run.Has("Child.First 1 0 0")) << run.output;
    }
}

TEST(ConfigProcess, VozadeReadsNoConfiguration)
{
    // The file and arguments are those of the ConfigXmlBesideTheProgram case; just the program's
    // name differs. Child.Override is missing because the override step, skipped here, is what
    // creates it.
    ChildRun run(L"VOZADE.exe", kConfig, kNames);
    EXPECT_TRUE(run.Has("GlobalTrace 1 0 0")) << "no file, no overrides: " << run.output;
    EXPECT_TRUE(run.Has("Child.Override missing")) << run.output;
    EXPECT_TRUE(run.Has("Child.Bool 2 1 1")) << run.output;
    EXPECT_TRUE(run.Has("Child.Int 3 17 17")) << run.output;
    EXPECT_TRUE(run.Has("loaded 0")) << run.output;
}

}  // namespace

#include "testsupport/Debuggee.h"

namespace utillib {

namespace {

// The child parses the file given after --parse and returns the HRESULT as its exit code, while
// its trace text is captured as debug strings. That way both the result and the trace are checked
// from outside the process.
TEST(ConfigProcess, ParseFailuresAreTraced)
{
    testsupport::TempFolder dir;
    struct Case {
        std::string xml;
        HRESULT hr;
        std::wstring trace;
    };
    const Case cases[] = {
        {"", E_FAIL,
            L"COvXmlSerializer::_DeserializeMapFromFile()\r\n\tParser HRESULT 0x80004005\r\n"
            L"\tXML error at line 1, no element found\r\n"},
        {"<configuration>\n<diagnostics>\n</configuration>", E_FAIL,
            L"COvXmlSerializer::_DeserializeMapFromFile()\r\n\tParser HRESULT 0x80004005\r\n"
            L"\tXML error at line 3, mismatched tag\r\n"},
        // A file that parses traces nothing.
        {"<configuration><diagnostics><switches><switch name=\"a\"><x/></switch></switches></diagnostics>"
         "</configuration>",
            S_OK, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::wstring file = dir.Write(L"bad.xml", c.xml);
        testsupport::DebuggeeRun capture =
            testsupport::RunDebuggee(ChildProgram(), L"--parse \"" + file + L"\"", 60000);
        ASSERT_TRUE(capture.finished);
        // Exit codes are unsigned, so the negative HRESULT is cast: E_FAIL becomes 0x80004005.
        EXPECT_EQ(static_cast<DWORD>(c.hr), capture.exitCode);
        std::vector<std::wstring> lines = testsupport::MarkedTexts(capture.strings);
        if (c.trace.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            // The whole report must arrive as a single debug string, although its text spans
            // several lines.
            ASSERT_EQ(1u, lines.size());
            EXPECT_EQ(c.trace, lines[0]);
        }
    }
}

}  // namespace

}  // namespace utillib
