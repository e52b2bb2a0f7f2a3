/*
 * Feeds id strings to ResourceLocation and checks the parts it takes from them: validity, name,
 * file path, module and option pairs. The ids have the shapes "file:path?options", "name?options"
 * and "module#name?options". What an id resolves to also depends on application state, so the
 * fixture initializes TeskApplication first, and tests set the resource folder, resource module or
 * loose-file switch before they build a location. The last test builds locations with no
 * application at all and pins the defaults.
 */
#include "tesk/core/runtime/ResourceLocation.h"

#include "tesk/base/StringPair.h"
#include "tesk/base/TeskApplication.h"
#include "testsupport/Files.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesk {
namespace {

// Each test has the application object with the test program as its resource module.
class ResourceLocationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before the module is set. The handle of the running program
        // is the module the tables below expect for ids that name no module of their own.
        ASSERT_TRUE(TeskApplication::Initialize(false));
        ASSERT_TRUE(TeskApplication::SetResourceModule(GetModuleHandleW(nullptr)));
    }
    // Google Test calls this even when a failed ASSERT ended SetUp or the test body early, so the
    // application is shut down on those paths too.
    void TearDown() override { TeskApplication::Shutdown(); }
};

// Copies the options into plain pairs so that a whole list can be compared with ==. Order and
// duplicates are kept: "a=1,a=2" gives two entries.
std::vector<std::pair<std::wstring, std::wstring>> OptionsOf(const ResourceLocation& location)
{
    std::vector<std::pair<std::wstring, std::wstring>> options;
    for (int32_t i = 0; i < location.GetOptions().GetCount(); ++i) {
        // The list returns items without their type, and static_cast does not check it, so this
        // holds only while the options list stores StringPair objects.
        const auto* pair = static_cast<const StringPair*>(location.GetOptions().At(i));
        options.emplace_back(pair->name.CStr(), pair->value.CStr());
    }
    return options;
}

TEST_F(ResourceLocationTest, IdsAreTakenApart)
{
    const HMODULE self = GetModuleHandleW(nullptr);
    struct Case {
        const wchar_t* id;
        bool valid;
        const wchar_t* name;
        const wchar_t* filePath;
        HMODULE module;
    };
    // Blanks are dropped around the whole id and around its parts: "  file: pic.png  " gives the
    // path "pic.png". A "#" makes a file id invalid, while a colon in the path, as in "C:\\art",
    // does no harm. An id with an empty path or name is invalid even when options follow.
    const Case cases[] = {
        {L"file:pic.png?TintColor=#FF0000", true, L"", L"pic.png", nullptr},
        {L"  file: pic.png  ", true, L"", L"pic.png", nullptr},
        {L"file:C:\\art\\pic.png", true, L"", L"C:\\art\\pic.png", nullptr}, {L"LOGO", true, L"LOGO", L"", self},
        {L" LOGO ?a=1", true, L"LOGO", L"", self},
        {L"File:pic.png", true, L"File:pic.png", L"", self},  // the scheme is matched as written
        {L"file:a#b", false, L"", L"", nullptr}, {L"#LOGO", false, L"", L"", nullptr},
        {L"  #LOGO", false, L"", L"", nullptr}, {L"missing-module-for-the-test.dll#LOGO", false, L"", L"", nullptr},
        {L"file:", false, L"", L"", nullptr}, {L"file:  ?a=1", false, L"", L"", nullptr},
        {L"", false, L"", L"", nullptr}, {L"   ", false, L"", L"", nullptr}, {L"?a=1", false, L"", L"", nullptr},
        {L"LOGO?a=1=2", false, L"LOGO", L"", self},  // the location stands, the options fail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ResourceLocation location(c.id);
        EXPECT_EQ(c.valid, location.IsValid());
        EXPECT_STREQ(c.name, location.GetName().CStr());
        EXPECT_STREQ(c.filePath, location.GetFilePath().CStr());
        // The expected answer comes from the expected path: an empty string starts with the
        // terminator, so it stands for "no file path".
        EXPECT_EQ(c.filePath[0] != 0, location.HasFilePath());
        EXPECT_EQ(c.module, location.GetModule());
    }
}

TEST_F(ResourceLocationTest, OptionsAreParsedAsThePairsTheyName)
{
    using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
    struct Case {
        const wchar_t* options;
        bool valid;
        Pairs pairs;
    };
    // A bare name is accepted only as the last option and becomes its own value: "a=1,b" gives b
    // the value "b", but "a,b=1" fails. An empty value is kept in the middle and dropped at the
    // end: "a=,b=2" keeps a with an empty value, while "a=" gives no pair at all.
    const Case cases[] = {
        {L"", true, {}},
        {L"a=1,b=2", true, {{L"a", L"1"}, {L"b", L"2"}}},
        {L" a = 1 , b = 2 ", true, {{L"a", L"1"}, {L"b", L"2"}}},
        {L"a=1,b", true, {{L"a", L"1"}, {L"b", L"b"}}},
        {L"b", true, {{L"b", L"b"}}},
        {L"a=", true, {}},
        {L"a=1,b=", true, {{L"a", L"1"}}},
        {L"a=1,", true, {{L"a", L"1"}}},
        {L"a=,b=2", true, {{L"a", L""}, {L"b", L"2"}}},
        {L"TintColor=#FF0000", true, {{L"TintColor", L"#FF0000"}}},
        {L"a=1,a=2", true, {{L"a", L"1"}, {L"a", L"2"}}},
        {L"a=1=2", false, {}},
        {L"a,b=1", false, {}},
        {L"=1", false, {}},
        {L"a=1,,b=2", false, {{L"a", L"1"}}},  // pairs before the failure stay
        {L"a=1,=2", false, {{L"a", L"1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The name part is valid in every case, so the result of IsValid depends on the options
        // alone. The first case builds "LOGO?", a question mark with nothing after it, which is
        // valid.
        const std::wstring id = std::wstring(L"LOGO?") + c.options;
        const ResourceLocation location(id.c_str());
        EXPECT_EQ(c.valid, location.IsValid());
        EXPECT_EQ(c.pairs, OptionsOf(location));
    }
}

TEST_F(ResourceLocationTest, GetOptionFindsTheFirstOfExactlyThatName)
{
    // "Lighten" appears with 10 and 30, and the first one wins; "lighten" is a different name
    // because case counts. "Empty=" stands last and so leaves no pair, yet its answer is the same
    // empty string as for an unknown or null name. A caller cannot tell these cases apart through
    // GetOption.
    const ResourceLocation location(L"LOGO?Lighten=10,lighten=20,Lighten=30,Empty=");
    EXPECT_STREQ(L"10", location.GetOption(L"Lighten"));
    EXPECT_STREQ(L"20", location.GetOption(L"lighten"));
    EXPECT_STREQ(L"", location.GetOption(L"LIGHTEN"));
    EXPECT_STREQ(L"", location.GetOption(L"Darken"));
    EXPECT_STREQ(L"", location.GetOption(L"Empty"));
    EXPECT_STREQ(L"", location.GetOption(nullptr));
}

TEST_F(ResourceLocationTest, RelativePathsAreResolvedAgainstTheResourceFolder)
{
    struct Case {
        const wchar_t* folder;
        const wchar_t* id;
        const wchar_t* filePath;
    };
    // The folder and path are joined with exactly one backslash, whether or not the folder ends in
    // one. ".." stays in the text and is not folded away. Paths with a drive or a server name
    // ignore the folder. None of these files is created, so validity says nothing about whether
    // the file exists.
    const Case cases[] = {
        {L"C:\\res", L"file:pic.png", L"C:\\res\\pic.png"},
        {L"C:\\res\\", L"file:pic.png", L"C:\\res\\pic.png"},
        {L"C:\\res", L"file:sub\\pic.png", L"C:\\res\\sub\\pic.png"},
        {L"C:\\res", L"file:..\\pic.png", L"C:\\res\\..\\pic.png"},
        {L"C:\\res", L"file:D:\\pic.png", L"D:\\pic.png"},
        {L"C:\\res", L"file:\\\\server\\share\\pic.png", L"\\\\server\\share\\pic.png"},
        {L"", L"file:pic.png", L"pic.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(TeskApplication::SetResourceFolder(c.folder));
        const ResourceLocation location(c.id);
        EXPECT_TRUE(location.IsValid());
        EXPECT_STREQ(c.filePath, location.GetFilePath().CStr());
    }
}

TEST_F(ResourceLocationTest, LooseFileResourcesGiveModuleIdsAFilePathToo)
{
    // Both settings are needed before the location is built: the switch makes a plain name yield a
    // path as well, and the folder is what that path starts with. The options are cut off first,
    // so "?Darken=3" ends up in neither the name nor the path.
    ASSERT_TRUE(TeskApplication::SetResourceFolder(L"C:\\res"));
    ASSERT_TRUE(TeskApplication::SetLooseFileResources(true));
    const ResourceLocation location(L"images\\LOGO.png?Darken=3");
    EXPECT_TRUE(location.IsValid());
    EXPECT_STREQ(L"images\\LOGO.png", location.GetName().CStr());
    EXPECT_STREQ(L"C:\\res\\images\\LOGO.png", location.GetFilePath().CStr());
    EXPECT_EQ(GetModuleHandleW(nullptr), location.GetModule());
}

TEST_F(ResourceLocationTest, WithoutAResourceModuleANameHasNoModule)
{
    ASSERT_TRUE(TeskApplication::SetResourceModule(nullptr));
    // A valid location can still have a null module, so code that loads from it has to check
    // GetModule as well as IsValid.
    const ResourceLocation location(L"LOGO");
    EXPECT_TRUE(location.IsValid());
    EXPECT_EQ(nullptr, location.GetModule());
}

std::wstring ProgramPath()
{
    // The buffer starts zeroed, so a failed call gives an empty string, and the CopyFileW that
    // uses it then fails its ASSERT.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

TEST_F(ResourceLocationTest, ModuleIsMappedForItsResourcesOnlyAndOnce)
{
    // A copy of this program under another name stands for a resource DLL.
    testsupport::TempFolder folder(L"resloc");
    ASSERT_TRUE(folder.Created());
    const std::wstring library = folder.File(L"lib.dll");
    // The last argument makes the copy fail if the target exists, so the test cannot run on a file
    // left from before.
    ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), library.c_str(), TRUE));
    ASSERT_TRUE(TeskApplication::SetResourceFolder(folder.Path().c_str()));

    // The blanks around both parts are dropped, leaving "lib.dll" and "LOGO". The module name is
    // relative and is looked up in the resource folder set above.
    const ResourceLocation location(L" lib.dll # LOGO ?a=1");
    ASSERT_TRUE(location.IsValid());
    EXPECT_STREQ(L"LOGO", location.GetName().CStr());
    EXPECT_FALSE(location.HasFilePath());
    ASSERT_NE(nullptr, location.GetModule());
    // Mapped as a data file: the loader never made it a module, so none of its code ran.
    EXPECT_EQ(nullptr, GetModuleHandleW(library.c_str()));
    // A normally loaded module starts on a 64 KB boundary, so its low bits are zero. Windows sets
    // low bits in the handle of a file mapped as data, which is what the mask 3 looks for.
    EXPECT_NE(0u, reinterpret_cast<ULONG_PTR>(location.GetModule()) & 3) << "data-file mappings are marked";

    // Another case and another resource name still give the same handle, so the mapping is found
    // by its path without regard to case.
    const ResourceLocation again(L"LIB.DLL#OTHER");
    EXPECT_EQ(location.GetModule(), again.GetModule()) << "one mapping per path";

    const ResourceLocation absolute((library + L"#LOGO").c_str());
    EXPECT_EQ(location.GetModule(), absolute.GetModule());

    // The mapping made earlier still exists, but it belongs to the full path. With no folder the
    // bare name no longer leads there, and the id becomes invalid.
    ASSERT_TRUE(TeskApplication::SetResourceFolder(L""));
    EXPECT_FALSE(ResourceLocation(L"lib.dll#LOGO").IsValid()) << "not found relative to the current directory";

    // Let the folder go with the copy; the list that still names the mapping
    // goes at Shutdown, before anything could use it again.
    FreeLibrary(location.GetModule());
}

TEST_F(ResourceLocationTest, ModuleAndFileIdsWithHashesOrEmptyPartsAreInvalid)
{
    testsupport::TempFolder folder(L"resloc");
    ASSERT_TRUE(folder.Created());
    ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), folder.File(L"lib.dll").c_str(), TRUE));
    ASSERT_TRUE(TeskApplication::SetResourceFolder(folder.Path().c_str()));
    // lib.dll is present in the folder, so the ids that name it fail for their form and not for a
    // missing file. "lib.dll#?a=1" loses its options first, which leaves an empty name after the
    // hash.
    for (const wchar_t* id :
        {L"lib.dll#", L"lib.dll#  ", L"lib.dll#LOGO#2", L"lib.dll##LOGO", L"  #LOGO", L"lib.dll#?a=1"}) {
        SCOPED_TRACE(id);
        const ResourceLocation location(id);
        EXPECT_FALSE(location.IsValid());
        EXPECT_EQ(nullptr, location.GetModule());
    }
}

// A plain TEST without the fixture, so no Initialize runs. The relative path stays as written
// because there is no folder to join, and the name has no module to point to.
TEST(ResourceLocationWithoutApplication, UsesTheDefaults)
{
    const ResourceLocation location(L"file:pic.png?x=1");
    EXPECT_TRUE(location.IsValid());
    EXPECT_STREQ(L"pic.png", location.GetFilePath().CStr());
    EXPECT_STREQ(L"1", location.GetOption(L"x"));
    const ResourceLocation name(L"LOGO");
    EXPECT_TRUE(name.IsValid());
    EXPECT_EQ(nullptr, name.GetModule());
    EXPECT_FALSE(name.HasFilePath());
}

}  // namespace
}  // namespace tesk
