#pragma once

// The text of a markup element as it is collected between its tags: runs of
// white space fold to one space, and glyph elements insert fixed texts whose
// white space survives the trimming at delivery.

#include "tesk/base/WideString.h"

#include <cstdint>

namespace tesk {

// The text a glyph element inserts, or null when the name is no glyph.
const wchar_t* FindMarkupGlyph(const wchar_t* name);

// The white space of XML (space, tab, CR, LF); other spaces are text.
bool IsMarkupSpace(wchar_t unit);

// Folds character data into the collected text: each run of white space
// becomes one space, dropped at the start and right after white space already
// collected. False without memory. appended tells whether anything was added.
bool FoldMarkupText(WideString& collected, const wchar_t* characters, int32_t count, bool& appended);

// Appends a glyph's text; a glyph that starts with white space first trims
// the collected text, unless that text itself ends with a glyph.
bool AppendMarkupGlyph(WideString& collected, bool endsWithGlyph, const wchar_t* glyphText);

// Removes white space from the end.
void TrimMarkupSpaceRight(WideString& text);

}  // namespace tesk
