/*
 * Walks the headers of a PE file held in memory up to its section table, and splits the contents
 * of a debug link section. ReadAt checks the bounds before it copies a header out, and Fail turns
 * a bad one into a reason and false. Offsets are file offsets, so the bytes must be laid out as on
 * disk, not as loaded.
 */
#include "testsupport/ImageSections.h"

#include <windows.h>

#include <cstring>

namespace testsupport {

namespace {

// The header at the offset, or false when it does not fit in the bytes.
template <class Header>
bool ReadAt(const std::string& bytes, uint64_t offset, Header* header)
{
    // The first test keeps the subtraction from wrapping. With 100 bytes and offset 90 only 10 are
    // left, too few for a section header of 40.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Header))
        return false;
    std::memcpy(header, bytes.data() + offset, sizeof(Header));
    return true;
}

uint32_t LittleEndian32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    // The bytes 78 56 34 12 give 0x12345678. The cast stops bytes from 0x80 up being
    // sign-extended. The caller must make sure that four bytes are there.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
    return value;
}

bool Fail(std::string* error, const std::string& reason)
{
    // A caller that doesn't want the reason may pass null.
    if (error)
        *error = reason;
    return false;
}

}  // namespace

bool ReadImageSections(const std::string& image, std::vector<ImageSection>* sections, std::string* error)
{
    sections->clear();
    IMAGE_DOS_HEADER dos;
    if (!ReadAt(image, 0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE)
        return Fail(error, "no DOS header");
    DWORD signature = 0;
    // A negative e_lfanew turns into an offset of 2 GiB or more, which ReadAt refuses for any
    // smaller image.
    const uint64_t ntOffset = static_cast<uint32_t>(dos.e_lfanew);
    if (!ReadAt(image, ntOffset, &signature) || signature != IMAGE_NT_SIGNATURE)
        return Fail(error, "no PE signature");
    IMAGE_FILE_HEADER file;
    if (!ReadAt(image, ntOffset + sizeof signature, &file))
        return Fail(error, "file header cut short");

    // Both PE32 and PE32+ give the optional header's size, so one walk fits both.
    const uint64_t table = ntOffset + sizeof signature + sizeof file + file.SizeOfOptionalHeader;
    // The string table follows the symbols, 18 bytes each: 10 symbols at 4096 put it at 4276, so
    // the name "/4" is read from 4280.
    const uint64_t strings =
        static_cast<uint64_t>(file.PointerToSymbolTable) + static_cast<uint64_t>(file.NumberOfSymbols) * 18;
    for (WORD i = 0; i < file.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER header;
        if (!ReadAt(image, table + i * sizeof header, &header))
            return Fail(error, "section table cut short");
        ImageSection section;
        // A name that fills the field has no terminating zero, so the length is capped at the
        // field's size.
        section.name.assign(reinterpret_cast<const char*>(header.Name),
            strnlen(reinterpret_cast<const char*>(header.Name), IMAGE_SIZEOF_SHORT_NAME));
        if (section.name.size() > 1 && section.name[0] == '/') {
            const std::string digits = section.name.substr(1);
            // stoul would throw on a name without digits. At most seven characters follow the
            // slash, so the number can't overflow.
            if (digits.find_first_not_of("0123456789") != std::string::npos)
                return Fail(error, "section name " + section.name + " is no string table offset");
            const uint64_t at = strings + std::stoul(digits);
            if (file.PointerToSymbolTable == 0 || at >= image.size())
                return Fail(error, "section name " + section.name + " points past the end");
            const size_t end = image.find('\0', static_cast<size_t>(at));
            if (end == std::string::npos)
                return Fail(error, "section name " + section.name + " has no end");
            section.name = image.substr(static_cast<size_t>(at), end - static_cast<size_t>(at));
        }
        if (header.PointerToRawData != 0 && header.SizeOfRawData != 0) {
            if (header.PointerToRawData > image.size() || image.size() - header.PointerToRawData < header.SizeOfRawData)
                return Fail(error, "data of " + section.name + " past the end");
            section.data = image.substr(header.PointerToRawData, header.SizeOfRawData);
        }
        // Sections are added as they are read, so after a failure the list still holds those
        // before the bad one.
        sections->push_back(std::move(section));
    }
    return true;
}

bool ReadDebugLink(const std::string& sectionData, DebugLink* link, std::string* error)
{
    const size_t end = sectionData.find('\0');
    if (end == std::string::npos || end == 0)
        return Fail(error, "no file name");
    // Rounds up to a multiple of four past the zero: a 9-character name has its zero at 9, and 13
    // & ~3 puts the CRC at 12.
    const size_t crcAt = (end + 1 + 3) & ~static_cast<size_t>(3);
    if (sectionData.size() < crcAt + 4)
        return Fail(error, "no CRC after the file name");
    link->fileName = sectionData.substr(0, end);
    link->crc = LittleEndian32(sectionData, crcAt);
    return true;
}

}  // namespace testsupport
