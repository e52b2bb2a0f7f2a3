/*
 * Writes a small .ico file to disk and checks icon loading against it: how the size is chosen,
 * what a failed load leaves behind, and how the shield icon is cached. The fixture creates the
 * file before each test, deletes it afterwards and also supplies the path of the running
 * executable, for icons named as module#name. Sizes are read back from GDI, and a live icon count
 * is compared around the loads so that a leaked handle shows up. The shield test swaps the loading
 * function for a counting one and has to remove it again at the end.
 */
#include "tesk/core/graphics/IconHandle.h"

#include "tesk/base/WideString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tesk {
namespace {

// An .ico file of square 32-bit images of the given sizes.
std::vector<BYTE> MakeIconFile(const std::vector<int32_t>& sizes)
{
    std::vector<std::vector<BYTE>> images;
    for (const int32_t size : sizes) {
        BITMAPINFOHEADER header = {};
        header.biSize = sizeof(header);
        header.biWidth = size;
        // An icon image states twice its height, because the mask rows follow the colour rows:
        // size 16 gives 32.
        header.biHeight = size * 2;
        header.biPlanes = 1;
        header.biBitCount = 32;
        std::vector<BYTE> image(reinterpret_cast<BYTE*>(&header), reinterpret_cast<BYTE*>(&header) + sizeof(header));
        for (int32_t i = 0; i < size * size; ++i)
            image.insert(image.end(), {0, 128, 0, 255});
        // The mask has one bit per pixel, all zero here, in rows padded to 32 bits. Size 48 needs
        // (48 + 31) / 32 * 4 = 8 bytes a row, 384 in all.
        image.resize(image.size() + static_cast<size_t>((size + 31) / 32 * 4 * size), 0);
        images.push_back(image);
    }
    std::vector<BYTE> file;
    auto put16 = [&file](uint16_t value) { file.insert(file.end(), {BYTE(value), BYTE(value >> 8)}); };
    auto put32 = [&](uint32_t value) {
        put16(static_cast<uint16_t>(value));
        put16(static_cast<uint16_t>(value >> 16));
    };
    put16(0);
    put16(1);
    put16(static_cast<uint16_t>(sizes.size()));
    // The first image follows the 6-byte header and one 16-byte entry per size, so three sizes put
    // it at 54.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        file.insert(file.end(), {BYTE(sizes[i]), BYTE(sizes[i]), 0, 0});
        put16(1);
        put16(32);
        put32(static_cast<uint32_t>(images[i].size()));
        put32(offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
}

// Gives the icon's real size, or 0 x 0 for a null or unreadable icon. GetIconInfo creates new
// bitmaps that the caller owns, so both are deleted here.
SIZE IconSize(HICON icon)
{
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return SIZE {0, 0};
    BITMAP mask = {};
    GetObjectW(info.hbmMask, sizeof(mask), &mask);
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    // An icon without a colour bitmap stacks its two masks in one bitmap, which is then twice as
    // high as the icon.
    return SIZE {mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
}

class IconHandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        // The process id keeps test runs at the same time from sharing a file.
        path_ = std::wstring(folder) + L"tesk-icon-" + std::to_wstring(GetCurrentProcessId()) + L".ico";
        const std::vector<BYTE> bytes = MakeIconFile({16, 32, 48});
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        // Share mode 0 keeps others from opening the file, so the handle must be closed before a
        // test loads the icon.
        CloseHandle(file);
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        modulePath_ = module;
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }

    std::wstring path_;
    std::wstring modulePath_;
};

TEST_F(IconHandleTest, SizesFromTheCallerTheOptionsOrTheSystem)
{
    const int32_t large = GetSystemMetrics(SM_CXICON);
    const int32_t small = GetSystemMetrics(SM_CXSMICON);
    struct Case {
        std::wstring id;
        int32_t width;  // argument; 0: none, -1: LoadSmall
        int32_t expected;
    };
    const std::wstring file = L"file:" + path_;
    // The caller's width beats the id's options, and these beat the system size: Width=48 alone
    // gives 48, with an argument of 16 it gives 16, and LoadSmall gives the small system size.
    const Case cases[] = {
        {file, 0, large},
        {file + L"?Width=48,Height=48", 0, 48},
        {file + L"?Width=48,Height=48", -1, small},
        {file + L"?Width=48,Height=48", 16, 16},
        {file + L"?Width=0,Height=0", 0, large},  // not positive: the system size
        {file + L"?VgaColor=true", 0, large},
        {modulePath_ + L"#TESTICON", 0, 32},
        {modulePath_ + L"#TESTICON", -1, 16},
    };
    const int32_t liveBefore = GetLiveIconCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id.begin(), c.id.end()));
        // Declared inside the loop so that its destructor releases the icon before the next case;
        // the count of liveBefore + 1 depends on that.
        IconHandle icon;
        if (c.width < 0)
            icon.LoadSmall(c.id.c_str());
        else
            icon.LoadSized(c.id.c_str(), c.width, c.width);
        ASSERT_FALSE(icon.IsEmpty());
        EXPECT_EQ(liveBefore + 1, GetLiveIconCount());
        EXPECT_EQ(c.expected, IconSize(icon.Get()).cx);
    }
    EXPECT_EQ(liveBefore, GetLiveIconCount());
}

TEST_F(IconHandleTest, BadIdsLeaveTheHolderEmpty)
{
    const std::wstring ids[] = {
        L"",
        L"file:" + path_ + L".missing",
        modulePath_ + L"#NOSUCHICON",
        L"#TESTICON",  // no resource module is set
        L"a#b#c",
    };
    // A good icon is loaded first so that the first bad id has something to drop. The later ids
    // start from an empty holder.
    IconHandle icon;
    icon.Load((L"file:" + path_).c_str());
    ASSERT_FALSE(icon.IsEmpty());
    for (const std::wstring& id : ids) {
        SCOPED_TRACE(std::string(id.begin(), id.end()));
        icon.Load(id.c_str());
        EXPECT_TRUE(icon.IsEmpty()) << "the previous icon is destroyed first";
    }
    EXPECT_EQ(0, GetLiveIconCount());
}

// Calls made to the function below. The shield test expects it to start at zero.
int loads = 0;

// Checks the arguments of each request, fails the first and gives an icon for the later ones. It
// hands out a copy because the icon from LoadIconW is shared and must not be destroyed by the
// receiver.
HRESULT WINAPI CountingLoadIconWithScaleDown(HINSTANCE module, PCWSTR name, int cx, int cy, HICON* icon)
{
    ++loads;
    EXPECT_EQ(nullptr, module);
    EXPECT_EQ(MAKEINTRESOURCEW(32518), name);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), cy);
    if (loads == 1)
        return E_FAIL;  // a failed load is tried again next time
    *icon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
    return S_OK;
}

// The first request fails and is not remembered, the second loads, and the third is answered from
// the cache, so loads stays at 2. After the reset the next request loads again and makes it 3.
TEST(ShieldIcon, LoadedOnceAndDroppedOnReset)
{
    SetLoadIconWithScaleDownForTesting(&CountingLoadIconWithScaleDown);
    EXPECT_EQ(nullptr, GetShieldIcon());
    const HICON icon = GetShieldIcon();
    EXPECT_NE(nullptr, icon);
    EXPECT_EQ(icon, GetShieldIcon());
    EXPECT_EQ(2, loads);
    ResetShieldIcon();
    EXPECT_NE(nullptr, GetShieldIcon());
    EXPECT_EQ(3, loads);
    // Drops the icon made by the counting function before that function is removed, so no later
    // caller gets it from the cache.
    ResetShieldIcon();
    SetLoadIconWithScaleDownForTesting(nullptr);
}

}  // namespace
}  // namespace tesk
