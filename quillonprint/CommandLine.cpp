/*
 * Splits a text into tokens in one pass from left to right. A failure part-way leaves the tokens
 * found so far in the list, so the result must be checked before the list is used.
 */
#include "quillonprint/CommandLine.h"

#include <cwctype>

#include "tesk/base/StringList.h"
#include "tesk/base/WideString.h"

using tesk::StringList;
using tesk::WideString;

bool TokenizeCommandLine(StringList& list, const wchar_t* text)
{
    list.Clear();
    if (!text)
        return true;
    const wchar_t* p = text;
    for (;;) {
        while (*p && iswspace(*p))
            ++p;
        if (!*p)
            return true;

        WideString token;
        if (*p == L'"') {
            ++p;
            for (;;) {
                const wchar_t* quote = wcschr(p, L'"');
                if (!quote)
                    return false;
                if (!token.Append(p, static_cast<int32_t>(quote - p)))
                    return false;
                p = quote + 1;
                // The text "a""b" gives the single token a"b. Any other character after the
                // closing quote begins a new token, even without white space: "ab"cd gives ab and
                // cd.
                if (*p != L'"')
                    break;
                // A doubled quote inside a quoted token is one literal quote.
                if (!token.Append(L"\"", 1))
                    return false;
                ++p;
            }
        } else {
            const wchar_t* start = p;
            while (*p && !iswspace(*p))
                ++p;
            if (!token.Assign(start, static_cast<int32_t>(p - start)))
                return false;
        }
        if (!list.Append(token.CStr()))
            return false;
    }
}
