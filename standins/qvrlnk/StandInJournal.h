// One UTF-8 line per call, appended and flushed at once so that a reader in
// another process sees every call as soon as it returned.
#pragma once

#include <string>

void AppendJournalLine(const std::wstring& path, const std::string& line);
