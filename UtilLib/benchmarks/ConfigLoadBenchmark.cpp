// Loading config.xml against a raw Expat parse of the same file, for files of
// 10, 1,000 and 10,000 entries, plain and with a condition on every entry that
// names the entry before it. Prints one line per file; the last column is the
// load time as a multiple of the raw parse.
#include "UtilLib/RuntimeCfg.h"
#include "UtilLib/UtilLibHostHooks.h"
#include "win32/UniqueHandle.h"

#include <windows.h>
#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::is_same<XML_Char, wchar_t>::value, "Expat must be built with UTF-16 characters");

// No host: the library's defaults apply.
const utillib::UtilLibHostHooks utillib::g_utilLibHostHooks = {nullptr, nullptr, nullptr, nullptr};

namespace {

constexpr DWORD kChunkBytes = 8192;

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

std::string EntryName(const char* prefix, int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d", prefix, index);
    return name;
}

// Three switches in four are in "switches" (int, trace, bool), the fourth a
// configuration string. With conditions each entry requires the one written
// before it in its collection, so every entry applies.
std::string MakeConfig(int entries, bool conditions)
{
    std::string switches, strings;
    std::string previousSwitch, previousString;
    static const char* const kLevels[] = {"off", "error", "warning", "info", "verbose"};
    for (int i = 0; i < entries; ++i) {
        const bool isString = i % 4 == 3;
        const std::string name = EntryName(isString ? "String" : "Switch", i);
        std::string& previous = isString ? previousString : previousSwitch;
        std::string condition;
        if (conditions)
            condition = " if=\"" + (previous.empty() ? std::string("ship") : previous + " &gt;= 0 and ship") + "\"";
        previous = name;
        char value[96];
        switch (i % 4) {
        case 0:
            std::snprintf(value, sizeof value, "<switch name=\"%s\" value=\"%d\"", name.c_str(), i);
            break;
        case 1:
            std::snprintf(value, sizeof value, "<trace_switch name=\"%s\" level=\"%s\"", name.c_str(), kLevels[i % 5]);
            break;
        case 2:
            std::snprintf(
                value, sizeof value, "<bool_switch name=\"%s\" state=\"%s\"", name.c_str(), i % 3 ? "on" : "off");
            break;
        default:
            std::snprintf(value, sizeof value, "<configstring name=\"%s\" value=\"v%d\"", name.c_str(), i);
            break;
        }
        (isString ? strings : switches) += "   " + std::string(value) + condition + "/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n <diagnostics>\n  <switches>\n" + switches +
        "  </switches>\n  <configstrings>\n" + strings + "  </configstrings>\n </diagnostics>\n</configuration>\n";
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    win32::UniqueKernelHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
}

// What any reader of the file has to pay: open, read in the XML reader's
// chunk size, and let Expat report every element.
bool RawExpatParse(const std::wstring& path, size_t* elements)
{
    win32::UniqueKernelHandle file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    std::unique_ptr<std::remove_pointer<XML_Parser>::type, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, L'@'), &XML_ParserFree);
    if (!parser)
        return false;
    *elements = 0;
    XML_SetUserData(parser.get(), elements);
    XML_SetStartElementHandler(
        parser.get(), [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(data); });
    std::vector<char> chunk(kChunkBytes);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), chunk.data(), kChunkBytes, &read, nullptr))
            return false;
        if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(read), read == 0) != XML_STATUS_OK)
            return false;
        if (read == 0)
            return true;
    }
}

// The loaded configuration outlives the timed part: a program keeps its
// configuration, so freeing it is no part of the load.
bool LoadConfig(const std::wstring& path, std::unique_ptr<utillib::RuntimeCfg>& cfg)
{
    cfg = std::make_unique<utillib::RuntimeCfg>();
    return SUCCEEDED(cfg->LoadFromFile(path.c_str()));
}

struct Timing {
    double raw = 1e30;
    double load = 1e30;
    bool ok = true;
};

// The fastest of many rounds, each a raw parse and then a load, so that both
// see the same load on a shared machine: at least five rounds, more while
// they take less than two seconds together, fewer when one takes seconds.
template <class Raw, class Load, class Reset>
Timing FastestRounds(Raw raw, Load load, Reset reset)
{
    Timing t;
    double total = 0;
    for (int rounds = 0; rounds < 5 || total < 2.0; ++rounds) {
        double start = Now();
        t.ok = raw() && t.ok;
        double elapsed = Now() - start;
        t.raw = std::min(t.raw, elapsed);
        total += elapsed;
        reset();
        start = Now();
        t.ok = load() && t.ok;
        elapsed = Now() - start;
        t.load = std::min(t.load, elapsed);
        total += elapsed;
        if (total > 10.0)
            break;
    }
    return t;
}

std::wstring MakeWorkFolder()
{
    wchar_t temp[MAX_PATH] = {};
    if (!GetTempPathW(MAX_PATH, temp))
        return std::wstring();
    std::wstring folder = std::wstring(temp) + L"ConfigLoadBenchmark." + std::to_wstring(GetCurrentProcessId());
    return CreateDirectoryW(folder.c_str(), nullptr) ? folder + L"\\" : std::wstring();
}

}  // namespace

int wmain()
{
    const std::wstring folder = MakeWorkFolder();
    if (folder.empty()) {
        std::printf("cannot create a work folder\n");
        return 1;
    }
    const std::wstring path = folder + L"config.xml";
    int result = 0;
    std::printf(
        "%8s  %-10s %10s %12s %12s %8s\n", "entries", "conditions", "bytes", "raw Expat ms", "load ms", "ratio");
    for (int entries : {10, 1000, 10000}) {
        for (bool conditions : {false, true}) {
            const std::string bytes = MakeConfig(entries, conditions);
            if (!WriteWholeFile(path, bytes)) {
                std::printf("cannot write %ls\n", path.c_str());
                return 1;
            }
            size_t elements = 0;
            std::unique_ptr<utillib::RuntimeCfg> cfg;
            const Timing t = FastestRounds([&] { return RawExpatParse(path, &elements); },
                [&] { return LoadConfig(path, cfg); }, [&] { cfg.reset(); });
            const size_t switches = cfg ? cfg->GetDiagnostics().Switches().size() : 0;
            // Every entry must have been read and applied, or the figure means nothing.
            const bool complete = t.ok && switches == static_cast<size_t>(entries);
            std::printf("%8d  %-10s %10zu %12.3f %12.3f %7.2fx%s\n", entries, conditions ? "every" : "none",
                bytes.size(), t.raw * 1e3, t.load * 1e3, t.load / t.raw, complete ? "" : "  (incomplete load)");
            if (!complete)
                result = 1;
        }
    }
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.c_str());
    return result;
}
