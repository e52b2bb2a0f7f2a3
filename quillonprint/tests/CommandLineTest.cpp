/*
 * Checks how a command line is split into tokens, from a table of texts with the expected result
 * and list. The lists start with a stale entry, so a successful call has to replace the old
 * content rather than add to it.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillonprint/CommandLine.h"
#include "tesk/base/StringList.h"

namespace {

using tesk::StringList;

std::vector<std::wstring> Tokens(const StringList& list)
{
    std::vector<std::wstring> tokens;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        tokens.emplace_back(list.At(i)->CStr());
    return tokens;
}

TEST(TokenizeCommandLine, Table)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        std::vector<std::wstring> tokens;
    };
    // A closing quote ends its token even without a space, so "ab"cd gives two, while a quote
    // inside an unquoted token is plain text. Inside quotes a doubled quote stands for one, which
    // is why "a""b is still open at its end and fails.
    const Case cases[] = {
        {L"", true, {}},
        {L" \t\r\n ", true, {}},
        {L"shutdown", true, {L"shutdown"}},
        {L"  SHUTDOWN  extra ", true, {L"SHUTDOWN", L"extra"}},
        {L"\"shutdown\"", true, {L"shutdown"}},
        {L"\"a b\" c", true, {L"a b", L"c"}},
        {L"\"a\"\"b\"", true, {L"a\"b"}},
        {L"\"\"", true, {L""}},
        {L"\"\" x", true, {L"", L"x"}},
        {L"\"ab\"cd", true, {L"ab", L"cd"}},
        {L"ab\"cd", true, {L"ab\"cd"}},
        {L"\"\"\"\"", true, {L"\""}},
        {L"\"abc", false, {}},
        {L"ok \"abc", false, {}},
        {L"\"a\"\"b", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        StringList list;
        list.Append(L"stale");
        EXPECT_EQ(c.ok, TokenizeCommandLine(list, c.text));
        if (c.ok) {
            EXPECT_EQ(c.tokens, Tokens(list));
        }
    }
}

TEST(TokenizeCommandLine, NullTextGivesAnEmptyList)
{
    StringList list;
    list.Append(L"stale");
    EXPECT_TRUE(TokenizeCommandLine(list, nullptr));
    EXPECT_EQ(0, list.GetCount());
}

}  // namespace
