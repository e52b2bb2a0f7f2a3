#pragma once

// The printer manager's command line: white-space separated tokens, double
// quotes group a token, two quotes inside a quoted token stand for one.

namespace tesk {
class StringList;
}

// False on an unterminated quote. A null text gives an empty list.
bool TokenizeCommandLine(tesk::StringList& list, const wchar_t* text);
