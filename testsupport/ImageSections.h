#pragma once

// The section table of a PE image (an .exe, a .dll or a debug file beside
// one), read from the file's bytes without loading it, so an image of either
// processor can be checked. MinGW names sections longer than eight characters
// ("/4") by an offset into the COFF string table: those names come resolved.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ImageSection {
    std::string name;
    // The bytes the file holds for the section, padding included; empty for a
    // section with no file data.
    std::string data;
};

// The sections in table order; false with the reason when the bytes are no
// PE image or a header points past the end.
bool ReadImageSections(const std::string& image, std::vector<ImageSection>* sections, std::string* error);

// What a debug link section holds: the debug file's name and its CRC-32.
struct DebugLink {
    std::string fileName;
    uint32_t crc = 0;
};

// Reads the contents of a ".gnu_debuglink" section: the name, ended by a zero
// and padded to four bytes, then the CRC in little-endian order.
bool ReadDebugLink(const std::string& sectionData, DebugLink* link, std::string* error);

}  // namespace testsupport
