// The resources built into Lumora.exe, read from the file as Windows reads
// them: the manifest that decides how the program is started and which
// common controls it gets, and the version block the trace log header shows.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillonprint/tests/LumoraHarness.h"
#include "win32/UniqueHandle.h"
#include "win32/Utf8.h"

namespace {

// The program's own identity names the processor it was built for.
#ifdef _WIN64
constexpr const char* kOwnIdentity = "name=\"Tarnell.Lumora\" version=\"1.0.0.0\" processorArchitecture=\"amd64\"";
#else
// The choice follows the build of this test, so the test and the executable must be built for the
// same processor.
constexpr const char* kOwnIdentity = "name=\"Tarnell.Lumora\" version=\"1.0.0.0\" processorArchitecture=\"x86\"";
#endif

// Returns the raw manifest text. A failure is recorded with ADD_FAILURE and gives an empty string,
// because gtest's ASSERT macros can't be used in a function that returns a value.
std::string ManifestOf(const std::wstring& path)
{
    // Loading as a data file maps the executable without running its code or resolving its
    // imports.
    win32::UniqueModule module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) {
        ADD_FAILURE() << "LoadLibraryExW failed: " << GetLastError();
        return std::string();
    }
    HRSRC found = FindResourceW(module.get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    if (!found) {
        ADD_FAILURE() << "no process manifest: " << GetLastError();
        return std::string();
    }
    HGLOBAL loaded = LoadResource(module.get(), found);
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!data) {
        ADD_FAILURE() << "manifest not loaded: " << GetLastError();
        return std::string();
    }
    // Resource data has no terminating null, so the length comes from SizeofResource. The text is
    // copied because the pointer is only good while the module stays loaded.
    return std::string(data, SizeofResource(module.get(), found));
}

// The block must outlive whatever VerQueryValueW returns for it, since those pointers lead into
// this buffer. It is empty on failure.
std::vector<BYTE> VersionBlockOf(const std::wstring& path)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
        ADD_FAILURE() << "no version block: " << GetLastError();
        block.clear();
    }
    return block;
}

std::wstring VersionString(std::vector<BYTE>& block, const wchar_t* name)
{
    // The key joins language 0409, US English, and code page 04b0, which is hexadecimal for 1200,
    // Unicode. Strings stored under another pair would not be found.
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    // An absent field yields a marker text, so the comparison in the test fails readably instead
    // of following a null pointer.
    if (block.empty() || !VerQueryValueW(block.data(), query.c_str(), &value, &length) || !value)
        return L"(missing)";
    return static_cast<const wchar_t*>(value);
}

std::string VersionText(DWORD high, DWORD low)
{
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) + "." +
        std::to_string(LOWORD(low));
}

// The fragments are matched as literal text, so a change in spacing or attribute order in the
// manifest fails the test even when its meaning stays the same.
TEST(LumoraResources, ManifestRunsAsTheInvokerOnVistaAndSevenWithVersionSixCommonControls)
{
    const std::string manifest = ManifestOf(WindowsPathOf(LUMORA_EXE_PATH));
    ASSERT_FALSE(manifest.empty());
    const char* const expected[] = {
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        // Windows Vista, then Windows 7.
        "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        kOwnIdentity,
    };
    for (const char* text : expected)
        EXPECT_NE(std::string::npos, manifest.find(text)) << text << "\nin:\n" << manifest;
    // Finding asInvoker does not rule out a second, elevating level elsewhere in the text, so both
    // of those are checked to be absent.
    EXPECT_EQ(std::string::npos, manifest.find("requireAdministrator")) << manifest;
    EXPECT_EQ(std::string::npos, manifest.find("highestAvailable")) << manifest;
}

// The version is stored twice, as numbers in the fixed part and as text in the string table. Both
// are checked, so a version change has to reach both and the expectations here.
TEST(LumoraResources, VersionBlockGivesTheProductVersion)
{
    const std::wstring path = WindowsPathOf(LUMORA_EXE_PATH);
    std::vector<BYTE> block = VersionBlockOf(path);
    ASSERT_FALSE(block.empty());

    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    // The length is checked before the cast, so the structure's fields are not read past the end
    // of the returned data.
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(VS_FFI_SIGNATURE, fixed->dwSignature);
    // The trace log header reads the fixed file version.
    EXPECT_EQ("1.0.0.0", VersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    EXPECT_EQ("1.0.0.0", VersionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    EXPECT_EQ(DWORD(VFT_APP), fixed->dwFileType);

    struct Field {
        const wchar_t* name;
        const wchar_t* text;
    };
    const Field fields[] = {
        {L"CompanyName", L"Tarnell Systems"},
        {L"ProductName", L"Lumora"},
        {L"FileDescription", L"Lumora printer manager"},
        {L"ProductVersion", L"1.0.0.0"},
        {L"FileVersion", L"1.0.0.0"},
        {L"OriginalFilename", L"Lumora.exe"},
    };
    for (const auto& field : fields) {
        // Names the field in a failure message, since the expectation below is shared by the whole
        // table.
        SCOPED_TRACE(win32::ToUtf8(field.name));
        EXPECT_EQ(std::wstring(field.text), VersionString(block, field.name));
    }

    // The string table is announced under the language and code page it is stored with.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are exactly one pair of 16-bit words, language then code page, so a second
    // translation would fail here. The pair must agree with the key built in VersionString.
    ASSERT_EQ(4u, length);
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(0x409, translation[0]);
    EXPECT_EQ(1200, translation[1]);
}

}  // namespace
