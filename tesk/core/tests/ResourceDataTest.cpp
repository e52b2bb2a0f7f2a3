/*
 * Checks where ResourceData takes its bytes from and which error it reports: an application's
 * provider callback, a loose file in the resource folder, a "file:" path, or a resource of the
 * program or of a library. The fixture makes the test program the resource module and a temporary
 * folder the resource folder, so the named resources have to be linked into this program. A test
 * builds a ResourceLocation, loads it through the ResourceData constructor and compares the
 * outcome. ScriptedProvider answers from the global g_provider and records there what it was
 * asked.
 */
#include "tesk/core/runtime/ResourceData.h"

#include "tesk/base/TeskApplication.h"
#include "tesk/core/runtime/FrameworkErrors.h"
#include "tesk/core/runtime/ReadWholeFile.h"
#include "tesk/core/runtime/ResourceLocation.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tesk {
namespace {

std::string BytesOf(const ResourceData& data)
{
    // The size is passed explicitly so that zero bytes inside the data are kept. Null data gives
    // an empty string, so tests that care about null check GetData themselves.
    return data.GetData() ? std::string(static_cast<const char*>(data.GetData()), data.GetSize()) : std::string();
}

// What the provider of a test answers, and what it was asked.
struct ProviderScript {
    bool answer = false;
    const void* data = nullptr;
    uint32_t size = 0;
    bool withFreeCallback = true;
    std::vector<std::wstring> askedNames;
    std::vector<const wchar_t*> askedTypes;
    std::vector<const void*> freed;
};
// Global because the provider and the free function are plain function pointers without a user
// data argument.
ProviderScript g_provider;

void FreeProvided(const void* data)
{
    g_provider.freed.push_back(data);
}

bool ScriptedProvider(const ResourceLocation& location, const wchar_t* resourceType, const void** data, uint32_t* size,
    void (**freeData)(const void* data))
{
    g_provider.askedNames.push_back(location.HasFilePath() ? location.GetFilePath().CStr() : location.GetName().CStr());
    g_provider.askedTypes.push_back(resourceType);
    *data = g_provider.data;
    *size = g_provider.size;
    *freeData = g_provider.withFreeCallback ? &FreeProvided : nullptr;
    return g_provider.answer;
}

class ResourceDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The script is global and would otherwise carry over from the test before.
        g_provider = ProviderScript();
        ASSERT_TRUE(folder_.Created());
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(TeskApplication::SetResourceModule(GetModuleHandleW(nullptr)));
        ASSERT_TRUE(TeskApplication::SetResourceFolder(folder_.Path().c_str()));
    }
    void TearDown() override { TeskApplication::Shutdown(); }

    // Being a member, the folder is made before SetUp and removed after TearDown, once the
    // framework has shut down.
    testsupport::TempFolder folder_ {L"resdata"};
};

// A name may exist once per type, so the type decides between the two TESKRESOURCETEST entries,
// and TESKIMAGEONLY is missing as markup. The part after the question mark is not looked up as
// part of the name. Missing files, missing resources and malformed ids each have their own error.
TEST_F(ResourceDataTest, ModuleResourcesAreFoundByNameAndType)
{
    struct Case {
        const wchar_t* id;
        WORD type;
        int32_t error;
        std::string bytes;
    };
    const Case cases[] = {
        {L"TESKRESOURCETEST", kImageResourceType, kErrorNone, "image bytes"},
        {L"TESKRESOURCETEST", kMarkupResourceType, kErrorNone, "<Element/>"},
        {L"teskresourcetest?x=1", kImageResourceType, kErrorNone, "image bytes"},  // names ignore case
        {L"TESKIMAGEONLY", kImageResourceType, kErrorNone, "only an image"},
        {L"TESKIMAGEONLY", kMarkupResourceType, kErrorResourceMissing, ""},
        {L"NOSUCHRESOURCE", kImageResourceType, kErrorResourceMissing, ""},
        {L"file:a#b", kImageResourceType, kErrorInvalidResourceId, ""},
        {L"TESKIMAGEONLY?a=1=2", kImageResourceType, kErrorInvalidResourceId, ""},
        {L"file:missing.png", kImageResourceType, kErrorResourceFileMissing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.type);
        const ResourceLocation location(c.id);
        const ResourceData data(location, c.type);
        EXPECT_EQ(c.error, data.GetError());
        EXPECT_EQ(c.bytes, BytesOf(data));
        EXPECT_EQ(static_cast<int32_t>(c.bytes.size()), data.GetSize());
    }
}

// The program does contain this resource, so the error shows that a null module switches the
// lookup off instead of falling back to the program.
TEST_F(ResourceDataTest, WithoutAModuleANameIsMissing)
{
    ASSERT_TRUE(TeskApplication::SetResourceModule(nullptr));
    const ResourceLocation location(L"TESKRESOURCETEST");
    const ResourceData data(location, kImageResourceType);
    EXPECT_EQ(kErrorResourceMissing, data.GetError());
    EXPECT_EQ(nullptr, data.GetData());
}

TEST_F(ResourceDataTest, FilesAreReadWholeAndEmptyFilesLoadAsNoData)
{
    // The length of 9 counts the zero byte in the middle: 1 + 3 + 1 + 4. Without it the string
    // would end after 4 bytes.
    folder_.Write(L"pic.png", std::string("\x89PNG\0data", 9));
    folder_.Write(L"empty.png", "");
    {
        const ResourceLocation location(L"file:pic.png?TintColor=#FF0000");
        const ResourceData data(location, kImageResourceType);
        EXPECT_EQ(kErrorNone, data.GetError());
        EXPECT_EQ(std::string("\x89PNG\0data", 9), BytesOf(data));
    }
    {
        const ResourceLocation location((L"file:" + folder_.File(L"pic.png")).c_str());
        EXPECT_EQ(9, ResourceData(location, kImageResourceType).GetSize());
    }
    {
        const ResourceLocation location(L"file:empty.png");
        const ResourceData data(location, kImageResourceType);
        EXPECT_EQ(kErrorNone, data.GetError());
        EXPECT_EQ(nullptr, data.GetData());
        EXPECT_EQ(0, data.GetSize());
    }
}

TEST_F(ResourceDataTest, LooseFilesComeFirstAndTheModuleStandsInForAMissingFile)
{
    // TESKIMAGEONLY exists both as a file and in the module, and the file wins. When neither has
    // the name, the error is that of a missing resource, not of a missing file.
    ASSERT_TRUE(TeskApplication::SetLooseFileResources(true));
    folder_.Write(L"TESKIMAGEONLY", "the loose file");
    {
        const ResourceLocation location(L"TESKIMAGEONLY");
        const ResourceData data(location, kImageResourceType);
        EXPECT_EQ(kErrorNone, data.GetError());
        EXPECT_EQ("the loose file", BytesOf(data));
    }
    {
        const ResourceLocation location(L"TESKRESOURCETEST");  // no such file
        const ResourceData data(location, kMarkupResourceType);
        EXPECT_EQ(kErrorNone, data.GetError());
        EXPECT_EQ("<Element/>", BytesOf(data));
    }
    {
        const ResourceLocation location(L"NOSUCHRESOURCE");
        EXPECT_EQ(kErrorResourceMissing, ResourceData(location, kImageResourceType).GetError());
    }
}

TEST_F(ResourceDataTest, ResourcesOfAModuleMappedAsDataAreFound)
{
    // A copy of this program stands for a resource DLL.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    ASSERT_TRUE(CopyFileW(program, folder_.File(L"lib.dll").c_str(), TRUE));
    const ResourceLocation location(L"lib.dll#TESKRESOURCETEST");
    ASSERT_TRUE(location.IsValid());
    // The copy holds the same resources as the program, so the lookup proves something only if it
    // goes to a different module.
    ASSERT_NE(GetModuleHandleW(nullptr), location.GetModule());
    {
        // The block ends the life of the data before the library it came from is freed below.
        const ResourceData data(location, kMarkupResourceType);
        EXPECT_EQ(kErrorNone, data.GetError());
        EXPECT_EQ("<Element/>", BytesOf(data));
    }
    const ResourceLocation other(L"lib.dll#NOSUCHRESOURCE");
    EXPECT_EQ(kErrorResourceMissing, ResourceData(other, kImageResourceType).GetError());
    // Let the folder go with the copy; the list that still names the mapping goes at Shutdown.
    FreeLibrary(location.GetModule());
}

TEST_F(ResourceDataTest, ProviderIsAskedFirst)
{
    static const char kProvided[] = "provided bytes";
    ASSERT_TRUE(TeskApplication::SetResourceProvider(&ScriptedProvider));
    ASSERT_TRUE(TeskApplication::SetLooseFileResources(true));
    folder_.Write(L"TESKIMAGEONLY", "the loose file");

    struct Case {
        const char* what;
        bool answer;
        const void* data;
        uint32_t size;
        int32_t error;
        std::string bytes;
        size_t freedByLoad;  // released while loading, not by the destructor
    };
    // An answer of true is final: the loose file is there for every row, yet the last three report
    // a missing file instead of using it. Size 8 cuts "provided bytes" to "provided". 0x80000000
    // is 2147483648, one more than a signed 32-bit size can hold. Data that is turned down is
    // released at once, hence the 1 in the last column; a null pointer is not released.
    const Case cases[] = {
        {"provider gives data", true, kProvided, 8, kErrorNone, "provided", 0},
        {"provider declines", false, nullptr, 0, kErrorNone, "the loose file", 0},
        {"true with size 0: no file, no module", true, kProvided, 0, kErrorResourceFileMissing, "", 1},
        {"true without data", true, nullptr, 5, kErrorResourceFileMissing, "", 0},
        {"true with a size beyond 31 bits", true, kProvided, 0x80000000u, kErrorResourceFileMissing, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_provider = ProviderScript();
        g_provider.answer = c.answer;
        g_provider.data = c.data;
        g_provider.size = c.size;
        const ResourceLocation location(L"TESKIMAGEONLY");
        {
            // In a block of its own so that the releases can be counted both before and after the
            // destructor.
            const ResourceData data(location, kImageResourceType);
            EXPECT_EQ(c.error, data.GetError());
            EXPECT_EQ(c.bytes, BytesOf(data));
            EXPECT_EQ(c.freedByLoad, g_provider.freed.size());
        }
        ASSERT_EQ(1u, g_provider.askedTypes.size());
        EXPECT_EQ(MAKEINTRESOURCEW(kImageResourceType), g_provider.askedTypes[0]);
        if (c.answer && c.error == kErrorNone) {
            ASSERT_EQ(1u, g_provider.freed.size()) << "the destructor releases what the provider gave";
            EXPECT_EQ(kProvided, g_provider.freed[0]);
        }
    }

    // An invalid location never reaches the provider.
    g_provider = ProviderScript();
    const ResourceLocation invalid(L"file:a#b");
    EXPECT_EQ(kErrorInvalidResourceId, ResourceData(invalid, kImageResourceType).GetError());
    EXPECT_TRUE(g_provider.askedTypes.empty());
}

TEST_F(ResourceDataTest, ProviderDataWithoutAFreeCallbackIsNotReleased)
{
    static const char kProvided[] = "static";
    ASSERT_TRUE(TeskApplication::SetResourceProvider(&ScriptedProvider));
    g_provider.answer = true;
    g_provider.data = kProvided;
    g_provider.size = 6;
    // With no free callback the memory stays the provider's, here a static array, and the
    // destructor must leave it alone.
    g_provider.withFreeCallback = false;
    const ResourceLocation location(L"anything");
    {
        const ResourceData data(location, kMarkupResourceType);
        EXPECT_EQ("static", BytesOf(data));
    }
    EXPECT_TRUE(g_provider.freed.empty());
}

}  // namespace
}  // namespace tesk
