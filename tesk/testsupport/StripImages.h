#pragma once

// PNG files for the image controls' tests: vertical stripes of solid colours
// (one colour per equal-width column block), optionally marked as an
// animation strip of frames, served as bytes or written into a temp folder and
// named by a "file:" image id.

#include "tesk/testsupport/TestImages.h"
#include "testsupport/TempFolder.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tesk_test {

struct StripSpec {
    std::vector<COLORREF> colors;  // left to right, one block each
    int blockWidth = 1;
    int height = 1;
    int frames = -1;            // below 0: no animation chunk
    int frameCentiseconds = 0;  // the chunk's time per frame
};

// The PNG's bytes.
Bytes MakeStripPng(const StripSpec& strip);
// Writes the PNG into the folder; the image id that loads it.
std::wstring WriteStripPng(const testsupport::TempFolder& folder, const std::wstring& name, const StripSpec& strip);

}  // namespace tesk_test
