// Robustness: mutated config.xml files always give a loaded configuration
// (what could be read plus the host's overrides) or a clean failure.
#include "UtilLib/RuntimeCfg.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace utillib {

namespace {

// The seed is valid and uses each element kind, both condition attributes, escaped operators,
// grouping and string comparison, so that a small edit can reach the condition parser as well as
// the XML reader.
const char kSeed[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<configuration>\n"
                     " <diagnostics>\n"
                     "  <switches>\n"
                     "   <trace_switch name=\"GlobalTrace\" level=\"info\"/>\n"
                     "   <bool_switch name=\"OutputToLog\" state=\"on\" if=\"GlobalTrace &gt;= 3 and ship\"/>\n"
                     "   <switch name=\"Count\" value=\"12\" unless=\"(debug || beta) &amp;&amp; Count2 != 'x'\"/>\n"
                     "   <trace_switch name=\"XmlSerialization\" level=\"verbose\" if=\"10 - 2 - 3 == 11\"/>\n"
                     "  </switches>\n"
                     "  <configstrings>\n"
                     "   <configstring name=\"Mode\" value=\"fast\" if=\"! debug\"/>\n"
                     "   <configstring name=\"Num\" value=\"12abc\"/>\n"
                     "  </configstrings>\n"
                     " </diagnostics>\n"
                     "</configuration>\n";

// The fragments aim at different layers: markup and nesting, condition operators, broken UTF-8 and
// byte order marks, entities that refer to themselves or to a file, and numbers at the edge of 32
// bits (2147483648 is one above the largest signed value).
const char* const kSnippets[] = {
    "<",
    ">",
    "/>",
    "\"",
    "'",
    "&",
    "&amp;",
    "&lt;",
    ";",
    "=",
    " ",
    "\n",
    "" /* a NUL byte */,
    "<switch name=\"",
    "<trace_switch name=\"A\" level=\"",
    "<switches>",
    "</switches>",
    "<configstrings>",
    " if=\"",
    " unless=\"",
    "((((((",
    "))))",
    " == ",
    " / 0",
    "-",
    "!",
    "not ",
    "and",
    "&&",
    "||",
    "<![CDATA[",
    "]]>",
    "<!--",
    "-->",
    "<?pi x?>",
    "\xC3",
    "\xFF\xFE",
    "\xEF\xBB\xBF",
    "<x:y xmlns:x=\"urn:q\">",
    "<!DOCTYPE configuration [<!ENTITY e \"&e;\">]>",
    "<!DOCTYPE c [<!ENTITY x SYSTEM \"nowhere.xml\">]>",
    "&x;",
    "name=\"\"",
    "2147483648",
    "0x7FFFFFFF",
    "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a>",
};

// Applies one to four edits, each on the result of the one before, and works on its own copy of
// the document.
std::string Mutate(std::string doc, std::mt19937& rng)
{
    int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        // The position may equal the size, which is valid for inserting and truncating; the cases
        // that need an existing byte check for it. An empty document gets position 0, since an
        // earlier step may have removed everything.
        size_t at = doc.empty() ? 0 : rng() % (doc.size() + 1);
        switch (rng() % 5) {
        case 0:  // replace a byte
            if (!doc.empty() && at < doc.size())
                doc[at] = static_cast<char>(rng() % 256);
            break;
        case 1: {  // delete a range
            size_t n = rng() % 40;
            // erase stops at the end of the text, so the length needs no clamping.
            if (at < doc.size())
                doc.erase(at, n);
            break;
        }
        case 2: {  // duplicate a range
            size_t n = rng() % 60;
            if (at < doc.size())
                doc.insert(at, doc.substr(at, n));
            break;
        }
        case 3: {  // insert a snippet
            const char* s = kSnippets[rng() % (sizeof kSnippets / sizeof kSnippets[0])];
            // A snippet that starts with a zero byte would become an empty string, so one NUL
            // character is inserted explicitly.
            doc.insert(at, s[0] ? std::string(s) : std::string(1, '\0'));
            break;
        }
        default:  // truncate
            doc.resize(at);
            break;
        }
    }
    return doc;
}

TEST(RuntimeCfgMutation, EveryMutatedFileLoadsOrFailsCleanly)
{
    testsupport::TempFolder dir;
    // The standard fixes the output of mt19937 for a given seed, and Mutate uses it directly
    // without a distribution, so the case number in a failure message leads back to the same
    // document.
    std::mt19937 rng(20261217);
    const std::wstring path = dir.File(L"config.xml");
    int succeeded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string doc = Mutate(kSeed, rng);
        dir.Write(L"config.xml", doc);
        // A new object for each round keeps switches of an earlier file from hiding a failure.
        auto cfg = std::make_unique<RuntimeCfg>();
        HRESULT hr = cfg->LoadFromFile(path.c_str());
        ASSERT_TRUE(cfg->IsLoaded()) << i;
        const SwitchMap& map = cfg->GetDiagnostics().Switches();
        auto it = map.find(L"Test.Override");
        // The seed has no such switch, so it can only come from the host's overrides, which must
        // run even when the file was rejected.
        ASSERT_TRUE(it != map.end()) << "the overrides always apply, case " << i;
        ASSERT_EQ(3, it->second.value);
        // A mutation can empty a name attribute; such an element must not reach the map.
        ASSERT_EQ(0u, map.count(L"")) << i;
        if (SUCCEEDED(hr)) {
            ++succeeded;
        } else {
            ASSERT_EQ(1u, map.size()) << "a failed file leaves nothing of its own, case " << i;
        }
    }
    // The mutations are not all fatal: some files still load.
    EXPECT_GT(succeeded, 100);
}

}  // namespace

}  // namespace utillib
