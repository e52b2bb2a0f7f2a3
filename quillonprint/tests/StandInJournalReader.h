#pragma once

// The files through which tests talk to the stand-in client library
// (standins/qvrlnk): the world file it reports and the journal it keeps of
// every call, one UTF-8 line "Export(arguments)..." each, ended by "\n".

#include "testsupport/Files.h"

#include <windows.h>

#include <string>
#include <vector>

// The journal's lines in order; none when nothing was called yet.
inline std::vector<std::string> ReadStandInJournal(const std::wstring& path)
{
    std::vector<std::string> lines;
    const std::string text = testsupport::ReadFileBytes(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The journal lines of the calls of one export.
inline std::vector<std::string> StandInCalls(const std::vector<std::string>& journal, const std::string& exportName)
{
    std::vector<std::string> calls;
    const std::string opening = exportName + "(";
    for (const std::string& line : journal)
        if (line.compare(0, opening.size(), opening) == 0)
            calls.push_back(line);
    return calls;
}

// Replaces the world file with these lines. Written aside and moved in, so a
// stand-in reading it meanwhile never sees half a world.
inline bool WriteStandInWorld(const std::wstring& path, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const std::wstring staging = path + L".new";
    return testsupport::WriteFileBytes(staging, text) &&
        ::MoveFileExW(staging.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}
