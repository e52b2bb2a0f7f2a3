// The programs the project ships carry no DWARF sections (Wine reads every
// section of an image into memory) and link to a debug file beside them that
// a debugger accepts: its name and CRC-32 match the link.
#include "testsupport/tests/ShippedImages.h"
#include "testsupport/Files.h"
#include "testsupport/ImageSections.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using testsupport::DebugLink;
using testsupport::ImageSection;

// Test names and messages show which program, not the record's bytes.
void PrintTo(const ShippedImageFile& image, std::ostream* out)
{
    *out << image.id;
}

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

const ImageSection* Find(const std::vector<ImageSection>& sections, const char* name)
{
    auto found =
        std::find_if(sections.begin(), sections.end(), [name](const ImageSection& s) { return s.name == name; });
    return found == sections.end() ? nullptr : &*found;
}

uint32_t Crc32Of(const std::string& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a length of 32 bits; the debug files reach tens of MB.
    for (size_t at = 0; at < bytes.size();) {
        const uInt part = static_cast<uInt>(std::min<size_t>(bytes.size() - at, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), part);
        at += part;
    }
    return static_cast<uint32_t>(crc);
}

class ShippedImage : public ::testing::TestWithParam<ShippedImageFile> {};

TEST_P(ShippedImage, HasNoDebugSectionsAndLinksItsDebugFile)
{
    const ShippedImageFile& image = GetParam();
    const std::string path = image.path;
    const std::string bytes = testsupport::ReadFileBytes(path);
    if (bytes.empty() && !image.required)
        GTEST_SKIP() << "not built here: " << path;
    ASSERT_FALSE(bytes.empty()) << "cannot read " << path;

    std::vector<ImageSection> sections;
    std::string error;
    ASSERT_TRUE(testsupport::ReadImageSections(bytes, &sections, &error)) << path << ": " << error;
    for (const ImageSection& section : sections)
        EXPECT_FALSE(StartsWith(section.name, ".debug")) << path << " still has " << section.name;

    const ImageSection* linkSection = Find(sections, ".gnu_debuglink");
    ASSERT_NE(nullptr, linkSection) << path << " has no debug link";
    DebugLink link;
    ASSERT_TRUE(testsupport::ReadDebugLink(linkSection->data, &link, &error)) << path << ": " << error;
    const std::string fileName = path.substr(path.find_last_of("\\/") + 1);
    EXPECT_EQ(fileName + ".debug", link.fileName);

    // A debugger looks for the linked name beside the program.
    const std::string debugPath = path.substr(0, path.size() - fileName.size()) + link.fileName;
    const std::string debugBytes = testsupport::ReadFileBytes(debugPath);
    ASSERT_FALSE(debugBytes.empty()) << "cannot read " << debugPath;
    EXPECT_EQ(link.crc, Crc32Of(debugBytes)) << debugPath << " is not the file the link was made for";
    std::vector<ImageSection> debugSections;
    ASSERT_TRUE(testsupport::ReadImageSections(debugBytes, &debugSections, &error)) << debugPath << ": " << error;
    const ImageSection* info = Find(debugSections, ".debug_info");
    ASSERT_NE(nullptr, info) << debugPath << " holds no debug information";
    EXPECT_FALSE(info->data.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ShippedImage, ::testing::ValuesIn(kShippedImageFiles),
    [](const ::testing::TestParamInfo<ShippedImageFile>& info) { return std::string(info.param.id); });

}  // namespace
