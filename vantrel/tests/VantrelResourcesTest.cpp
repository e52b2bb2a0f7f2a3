// Reads the resources of the built Vantrel.exe: what Windows sees before the program runs
// (the manifest's elevation, OS and common-controls entries) and the version resource that
// Explorer and an installer's inventory show.
#include "vantrel/VantrelWindows.h"
#include "vantrel/tests/VantrelTestPaths.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ManifestOf(const char* exe)
{
    // Loaded as a data file, the program is only mapped: none of its code runs, and its bitness
    // need not match the test's.
    win32::UniqueModule module(::LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module)
        return std::string();
    HRSRC info = ::FindResourceA(module.get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (!info)
        return std::string();
    HGLOBAL data = ::LoadResource(module.get(), info);
    const char* bytes = data ? static_cast<const char*>(::LockResource(data)) : nullptr;
    // The resource has no ending null, so its length comes from SizeofResource. The bytes are
    // copied because the pointer is valid only while the module is loaded.
    return bytes ? std::string(bytes, ::SizeofResource(module.get(), info)) : std::string();
}

// The whole element ("<name ... >") whose text holds marker; empty when none does.
std::string ElementHolding(const std::string& xml, const std::string& marker)
{
    std::size_t at = xml.find(marker);
    if (at == std::string::npos)
        return std::string();
    // rfind also looks at the position itself, so a marker that starts with "<" finds its own
    // element. For the marker "x" in <a><b Id="x"/></a> the result is <b Id="x"/>. Only the first
    // occurrence of the marker counts.
    std::size_t start = xml.rfind('<', at);
    std::size_t end = xml.find('>', at);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    return xml.substr(start, end - start + 1);
}

bool HasAttribute(const std::string& element, const std::string& name, const std::string& value)
{
    // The leading space keeps "type" from matching the end of a longer attribute name. Values in
    // single quotes or with spaces around the equals sign are not found.
    return element.find(" " + name + "=\"" + value + "\"") != std::string::npos;
}

// Holds a file's version resource in memory and looks values up in it. A failed load leaves the
// buffer empty, so Loaded has to be checked before the other methods are used.
class VersionBlock {
public:
    explicit VersionBlock(const char* file)
    {
        DWORD handle = 0;
        DWORD size = ::GetFileVersionInfoSizeA(file, &handle);
        if (size == 0)
            return;
        data_.resize(size);
        if (!::GetFileVersionInfoA(file, 0, size, data_.data()))
            data_.clear();
    }
    bool Loaded() const { return !data_.empty(); }

    const VS_FIXEDFILEINFO* Fixed()
    {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueA(data_.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        // Points into data_, so it must not be used after the block is gone.
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }

    // The string in every language and code page the block lists; "(missing)" where one lacks it.
    std::vector<std::string> Strings(const char* key)
    {
        std::vector<std::string> texts;
        struct Translation {
            WORD language;
            WORD codePage;
        };
        void* value = nullptr;
        UINT length = 0;
        // Without a translation table the result is empty, which differs from a list holding
        // "(missing)".
        if (!::VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &value, &length))
            return texts;
        const auto* pairs = static_cast<const Translation*>(value);
        // The length is in bytes and a pair takes 4, so 8 bytes mean two pairs.
        for (UINT i = 0; i < length / sizeof(Translation); ++i) {
            char path[64];
            // Language and code page become four hex digits each: 0x0409 and 0x04b0 with
            // "FileVersion" give "\StringFileInfo\040904b0\FileVersion". The fixed part takes 25
            // characters, which leaves room for a key of up to 38.
            std::snprintf(
                path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", pairs[i].language, pairs[i].codePage, key);
            void* text = nullptr;
            UINT textLength = 0;
            if (::VerQueryValueA(data_.data(), path, &text, &textLength) && textLength > 0)
                texts.emplace_back(static_cast<const char*>(text));
            else
                texts.emplace_back("(missing)");
        }
        return texts;
    }

private:
    std::vector<char> data_;
};

}  // namespace

TEST(VantrelResourcesTest, ManifestRequiresAdministratorNamesVistaAnd7AndCommonControls6)
{
    const std::string manifest = ManifestOf(kVantrelExe);
    ASSERT_FALSE(manifest.empty()) << "no manifest resource in " << kVantrelExe;

    std::string level = ElementHolding(manifest, "<requestedExecutionLevel");
    EXPECT_TRUE(HasAttribute(level, "level", "requireAdministrator")) << level;
    EXPECT_TRUE(HasAttribute(level, "uiAccess", "false")) << level;

    // Windows Vista and Windows 7.
    for (const char* id : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"}) {
        SCOPED_TRACE(id);
        // If the ID is absent, the element is empty and the attribute check fails on it.
        EXPECT_TRUE(HasAttribute(ElementHolding(manifest, id), "Id", id));
    }

    std::string controls = ElementHolding(manifest, "\"Microsoft.Windows.Common-Controls\"");
    EXPECT_TRUE(HasAttribute(controls, "type", "win32")) << controls;
    EXPECT_TRUE(HasAttribute(controls, "version", "6.0.0.0")) << controls;
    EXPECT_TRUE(HasAttribute(controls, "publicKeyToken", "6595b64144ccf1df")) << controls;
    // A dependency, not the program's own identity.
    std::size_t dependency = manifest.find("<dependentAssembly>");
    // The quotes are part of the search text, so the name has to be a complete attribute value.
    std::size_t controlsAt = manifest.find("\"Microsoft.Windows.Common-Controls\"");
    ASSERT_NE(std::string::npos, dependency);
    // The name has to lie between the opening and closing tags of the first dependentAssembly
    // element.
    EXPECT_LT(dependency, controlsAt);
    EXPECT_LT(controlsAt, manifest.find("</dependentAssembly>", dependency));
}

TEST(VantrelResourcesTest, VersionResourceNamesTheCompanyAndTheBannersVersion)
{
    VersionBlock block(kVantrelExe);
    ASSERT_TRUE(block.Loaded()) << "no version resource in " << kVantrelExe;

    const VS_FIXEDFILEINFO* fixed = block.Fixed();
    // Stops the test here, since the checks below read through the pointer.
    ASSERT_NE(nullptr, fixed);
    EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature);
    // The same 1.2.2 as the log's banner and the manifest's identity.
    EXPECT_EQ(MAKELONG(2, 1), static_cast<LONG>(fixed->dwFileVersionMS));
    // MAKELONG takes the low word first, so the upper half of the version is (2, 1) for 1.2, or
    // 0x00010002, and this lower half is (0, 2) for 2.0, or 0x00020000.
    EXPECT_EQ(MAKELONG(0, 2), static_cast<LONG>(fixed->dwFileVersionLS));
    EXPECT_EQ(MAKELONG(2, 1), static_cast<LONG>(fixed->dwProductVersionMS));
    EXPECT_EQ(MAKELONG(0, 2), static_cast<LONG>(fixed->dwProductVersionLS));
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType);

    // Comparing whole vectors also demands exactly one language and code page; a second one would
    // fail even with the same text.
    EXPECT_EQ(std::vector<std::string> {"Tarnell Systems"}, block.Strings("CompanyName"));
    EXPECT_EQ(std::vector<std::string> {"1.2.2.0"}, block.Strings("FileVersion"));
    EXPECT_EQ(std::vector<std::string> {"1.2.2.0"}, block.Strings("ProductVersion"));
}
