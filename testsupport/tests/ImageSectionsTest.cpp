// The section table reader against images built here byte by byte, laid out
// as MinGW lays them out: long names in a string table after the symbols.
#include "testsupport/ImageSections.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testsupport::DebugLink;
using testsupport::ImageSection;

namespace {

// The DOS header is 64 bytes long, so the PE signature at 0x40 follows it without a gap.
constexpr DWORD kNtOffset = 0x40;
// The size of a PE32+ optional header. MakeImage writes nothing into that space, so its bytes stay
// zero; the section table starts behind it.
constexpr WORD kOptionalHeaderSize = 0xF0;
// Symbols come before the string table: a reader that ignores them reads the wrong names.
constexpr DWORD kSymbols = 2;

template <class Header>
void Put(std::string* bytes, size_t offset, const Header& header)
{
    // The string grows with zero bytes and never shrinks here, so a header can overwrite bytes in
    // place, append at the end, or leave a zeroed gap before it.
    if (bytes->size() < offset + sizeof header)
        bytes->resize(offset + sizeof header);
    std::memcpy(&(*bytes)[offset], &header, sizeof header);
}

size_t SectionHeaderOffset(size_t index)
{
    // The 4 is the PE signature. With a file header of 20 bytes and section headers of 40, header
    // 0 lies at 64 + 4 + 20 + 240 = 328 and header 2 at 408.
    return kNtOffset + 4 + sizeof(IMAGE_FILE_HEADER) + kOptionalHeaderSize + index * sizeof(IMAGE_SECTION_HEADER);
}

// A PE32+ image holding these sections; the file data of each follows the table.
std::string MakeImage(const std::vector<ImageSection>& sections)
{
    std::string bytes;
    IMAGE_DOS_HEADER dos = {};
    dos.e_magic = IMAGE_DOS_SIGNATURE;
    dos.e_lfanew = kNtOffset;
    Put(&bytes, 0, dos);
    Put(&bytes, kNtOffset, static_cast<DWORD>(IMAGE_NT_SIGNATURE));

    std::string strings;
    // The file offset for the next section's data, starting right after the table: 528 for five
    // sections.
    size_t data = SectionHeaderOffset(sections.size());
    std::vector<IMAGE_SECTION_HEADER> headers;
    for (const ImageSection& section : sections) {
        IMAGE_SECTION_HEADER header = {};
        // Offsets in the string table count from its 4-byte size field. In kSections ".debug_info"
        // becomes "/4" and takes 12 bytes with its zero, so ".gnu_debuglink" becomes "/16". A name
        // of exactly eight characters still fits the header and has no terminating zero there.
        if (section.name.size() > IMAGE_SIZEOF_SHORT_NAME) {
            const std::string reference = "/" + std::to_string(4 + strings.size());
            std::memcpy(header.Name, reference.data(), reference.size());
            strings += section.name + '\0';
        } else {
            std::memcpy(header.Name, section.name.data(), section.name.size());
        }
        // A section without data keeps a zero pointer and size and does not move the offset.
        if (!section.data.empty()) {
            header.PointerToRawData = static_cast<DWORD>(data);
            header.SizeOfRawData = static_cast<DWORD>(section.data.size());
            data += section.data.size();
        }
        headers.push_back(header);
    }

    IMAGE_FILE_HEADER file = {};
    file.Machine = IMAGE_FILE_MACHINE_AMD64;
    file.NumberOfSections = static_cast<WORD>(sections.size());
    // After the loop the offset is the end of all section data, which is where the symbols are
    // appended below. The string table has no pointer of its own: it is found from here by
    // skipping 18 bytes for each symbol.
    file.PointerToSymbolTable = static_cast<DWORD>(data);
    file.NumberOfSymbols = kSymbols;
    file.SizeOfOptionalHeader = kOptionalHeaderSize;
    Put(&bytes, kNtOffset + 4, file);
    for (size_t i = 0; i < headers.size(); ++i)
        Put(&bytes, SectionHeaderOffset(i), headers[i]);
    // With sections present the last header already ends here. Without any, this adds the optional
    // header's space.
    bytes.resize(SectionHeaderOffset(sections.size()));
    for (const ImageSection& section : sections)
        bytes += section.data;
    // Symbol records whose bytes look like a name, then the table's size and its names.
    bytes += std::string(kSymbols * 18, 'S');
    // The stored size includes its own four bytes: 31 for the 27 bytes of names in kSections.
    Put(&bytes, bytes.size(), static_cast<DWORD>(4 + strings.size()));
    bytes += strings;
    return bytes;
}

// The order matters to the tests below: they spoil entry 0 as a section with data and entry 1 as
// one with a long name, and the long name of ".gnu_debuglink" must be the last in the string
// table.
const std::vector<ImageSection> kSections = {
    {".text", "code bytes"},
    {".debug_info", "dwarf"},
    {".bss", ""},
    {".gnu_debuglink", std::string("Lumora.exe.debug\0\0\0\0\x78\x56\x34\x12", 21)},
    {"12345678", "eight"},
};

IMAGE_SECTION_HEADER SectionHeader(const std::string& image, size_t index)
{
    IMAGE_SECTION_HEADER header;
    // Copied out rather than cast, as the string promises no alignment for the header type.
    std::memcpy(&header, image.data() + SectionHeaderOffset(index), sizeof header);
    return header;
}

void SetSectionHeader(std::string* image, size_t index, const IMAGE_SECTION_HEADER& header)
{
    Put(image, SectionHeaderOffset(index), header);
}

}  // namespace

TEST(ImageSections, ReadsShortAndLongNamesWithTheirData)
{
    std::vector<ImageSection> sections;
    std::string error;
    ASSERT_TRUE(testsupport::ReadImageSections(MakeImage(kSections), &sections, &error)) << error;
    // Stops on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(kSections.size(), sections.size());
    for (size_t i = 0; i < kSections.size(); ++i) {
        SCOPED_TRACE(kSections[i].name);
        EXPECT_EQ(kSections[i].name, sections[i].name);
        EXPECT_EQ(kSections[i].data, sections[i].data);
    }
}

TEST(ImageSections, RefusesBytesThatAreNoWholeImage)
{
    struct Case {
        const char* what;
        std::function<void(std::string*)> spoil;
    };
    // Each case breaks one thing in an image that the test above shows to be readable. The cut
    // table, for one, ends at byte 418, ten bytes into the third header.
    const Case cases[] = {
        {"empty file", [](std::string* image) { image->clear(); }},
        {"no DOS signature", [](std::string* image) { (*image)[0] = 'X'; }},
        {"header offset past the end",
            [](std::string* image) {
                IMAGE_DOS_HEADER dos;
                std::memcpy(&dos, image->data(), sizeof dos);
                // An offset equal to the size leaves no byte for the signature.
                dos.e_lfanew = static_cast<LONG>(image->size());
                Put(image, 0, dos);
            }},
        {"no PE signature", [](std::string* image) { (*image)[kNtOffset + 1] = 'X'; }},
        {"section table cut short", [](std::string* image) { image->resize(SectionHeaderOffset(2) + 10); }},
        {"long name not a number",
            [](std::string* image) {
                IMAGE_SECTION_HEADER header = SectionHeader(*image, 1);
                // The leading 4 is a good offset, so a reader that stops at the first non-digit
                // would wrongly find ".debug_info".
                std::memcpy(header.Name, "/4x\0", 4);
                SetSectionHeader(image, 1, header);
            }},
        {"long name past the end",
            [](std::string* image) {
                IMAGE_SECTION_HEADER header = SectionHeader(*image, 1);
                // The digits fill all eight bytes, so the number ends with the field and not with
                // a zero.
                std::memcpy(header.Name, "/9999999", 8);
                SetSectionHeader(image, 1, header);
            }},
        {"long name without its end",
            [](std::string* image) {
                // The image ends with the zero of ".gnu_debuglink". Without it the name runs to
                // the end of the file.
                while (!image->empty() && image->back() == '\0')
                    image->pop_back();
            }},
        {"section data past the end",
            [](std::string* image) {
                IMAGE_SECTION_HEADER header = SectionHeader(*image, 0);
                // The data starts behind the headers, so a length of the whole image must reach
                // past its end.
                header.SizeOfRawData = static_cast<DWORD>(image->size());
                SetSectionHeader(image, 0, header);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string image = MakeImage(kSections);
        c.spoil(&image);
        std::vector<ImageSection> sections;
        std::string error;
        EXPECT_FALSE(testsupport::ReadImageSections(image, &sections, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageSections, ReadsTheDebugLinkAfterItsPadding)
{
    struct Case {
        std::string data;
        bool ok;
        const char* fileName;
        uint32_t crc;
    };
    // In "a" the zero ends at 2 and the CRC starts at 4; in "abc" it ends at 4 and no padding
    // follows; in "abcd" it ends at 5 and the CRC starts at 8. That last CRC needs 12 bytes, so 11
    // are refused. An empty name is refused although a CRC follows it.
    const Case cases[] = {
        // The CRC starts at the next multiple of four after the name's zero.
        {std::string("a\0\0\0\x01\x02\x03\x04", 8), true, "a", 0x04030201u},
        {std::string("abc\0\xEF\xBE\xAD\xDE", 8), true, "abc", 0xDEADBEEFu},
        {std::string("abcd\0\0\0\0\x78\x56\x34\x12", 12), true, "abcd", 0x12345678u},
        {std::string("abcd\0\0\0\0\x78\x56\x34", 11), false, "", 0},
        {std::string("no end"), false, "", 0},
        {std::string("\0\0\0\0\x01\x02\x03\x04", 8), false, "", 0},
        {std::string(), false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        DebugLink link;
        std::string error;
        ASSERT_EQ(c.ok, testsupport::ReadDebugLink(c.data, &link, &error)) << error;
        if (c.ok) {
            EXPECT_EQ(c.fileName, link.fileName);
            EXPECT_EQ(c.crc, link.crc);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}
