/*
 * Checks that ReadWholeFile hands back the right bytes, size and last error for files of several
 * sizes, for empty, missing, locked and oversized ones, and for a pipe whose length is not known
 * up front. The tests go through the Read helper, which copies the data into a ReadResult and
 * frees it. Larger contents come from Pattern, and PipeSource serves the pipe from a thread of its
 * own.
 */
#include "tesk/core/runtime/ReadWholeFile.h"

#include "testsupport/TempFolder.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tesk {
namespace {

struct ReadResult {
    bool ok = false;
    DWORD error = 0xDEAD;
    std::string bytes;
    bool nullData = false;
    int32_t size = -1;
};

// The non-null pointer, the size of -1 and the error 0xDEAD are markers: an output that the call
// leaves untouched cannot pass for a correct null, 0 or error code.
ReadResult Read(const std::wstring& path, uint32_t limit = kReadWholeFileLimit)
{
    ReadResult result;
    const void* data = reinterpret_cast<const void*>(1);
    SetLastError(0xDEAD);
    result.ok = ReadWholeFile(path.c_str(), &data, &result.size, limit);
    // Taken before the copy and the free, either of which may change the thread's last error.
    result.error = GetLastError();
    result.nullData = data == nullptr;
    if (data)
        result.bytes.assign(static_cast<const char*>(data), result.size);
    FreeWholeFileData(data);
    return result;
}

// Byte i is i * 31 + i / 256 cut to 8 bits. The first term alone repeats every 256 bytes; the
// second shifts each such block by one, so byte 0 is 0, byte 256 is 1 and byte 4096 is 16. A
// 4096-byte block read twice or dropped therefore shows as a difference.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 256);
    return bytes;
}

TEST(ReadWholeFile, FilesOfEverySizeAreReadWhole)
{
    testsupport::TempFolder folder(L"readwhole");
    ASSERT_TRUE(folder.Created());
    // 4095, 4096 and 4097 lie around a 4096-byte block boundary.
    for (size_t size : {size_t {1}, size_t {4095}, size_t {4096}, size_t {4097}, size_t {300000}}) {
        SCOPED_TRACE(size);
        const std::string bytes = Pattern(size);
        const ReadResult result = Read(folder.Write(L"f" + std::to_wstring(size), bytes));
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(0u, result.error);
        EXPECT_EQ(static_cast<int32_t>(size), result.size);
        EXPECT_TRUE(result.bytes == bytes);
    }
}

// Success comes with a null pointer here, so failure has to be told by the return value and not by
// the pointer.
TEST(ReadWholeFile, EmptyFileIsEmptyData)
{
    testsupport::TempFolder folder(L"readwhole");
    const ReadResult result = Read(folder.Write(L"empty", ""));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(0u, result.error);
    EXPECT_TRUE(result.nullData);
    EXPECT_EQ(0, result.size);
}

TEST(ReadWholeFile, FailuresKeepTheirErrors)
{
    testsupport::TempFolder folder(L"readwhole");
    const std::wstring path = folder.Write(L"locked", "some bytes");
    {
        const ReadResult missing = Read(folder.File(L"missing"));
        EXPECT_FALSE(missing.ok);
        EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), missing.error);
        EXPECT_TRUE(missing.nullData);
        EXPECT_EQ(0, missing.size);
    }
    {
        const ReadResult folderItself = Read(folder.Path());
        EXPECT_FALSE(folderItself.ok);
        EXPECT_TRUE(folderItself.nullData);
    }
    {
        // Another writer: the read shares reading only.
        win32::UniqueKernelHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(writer);
        const ReadResult shared = Read(path);
        EXPECT_FALSE(shared.ok);
        EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), shared.error);
    }
}

// The limit is inclusive: 5000 bytes pass with a limit of 5000 and fail with 4999.
TEST(ReadWholeFile, FilesAboveTheLimitAreRefused)
{
    testsupport::TempFolder folder(L"readwhole");
    const std::wstring path = folder.Write(L"five-thousand", Pattern(5000));
    const ReadResult over = Read(path, 4999);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_TOO_LARGE), over.error);
    EXPECT_TRUE(over.nullData);
    EXPECT_EQ(0, over.size);

    const ReadResult at = Read(path, 5000);
    EXPECT_TRUE(at.ok);
    EXPECT_EQ(5000, at.size);
}

// A source whose size is not known up front: the buffer grows as it fills.
class PipeSource {
public:
    PipeSource(const std::string& bytes)
    {
        name_ = L"\\\\.\\pipe\\tesk-readwhole-" + std::to_wstring(GetCurrentProcessId());
        pipe_.reset(CreateNamedPipeW(
            name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 20, 0, 0, nullptr));
        if (!pipe_)
            return;
        writer_ = std::thread([this, bytes] {
            // Blocks until the test opens the pipe. The destructor joins this thread, so a source
            // that was created must also be opened, or the test hangs.
            ConnectNamedPipe(pipe_.get(), nullptr);
            DWORD written = 0;
            WriteFile(pipe_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            FlushFileBuffers(pipe_.get());  // returns once the reader has taken everything
            // Closing the server's end is what the reader sees as the end of the data.
            pipe_.reset();
        });
    }
    ~PipeSource()
    {
        if (writer_.joinable())
            writer_.join();
    }
    bool Created() const { return writer_.joinable(); }
    const std::wstring& Name() const { return name_; }

private:
    std::wstring name_;
    win32::UniqueKernelHandle pipe_;
    std::thread writer_;
};

TEST(ReadWholeFile, SourcesOfUnknownSizeGrowTheBufferUpToTheLimit)
{
    const std::string bytes = Pattern(20000);
    {
        PipeSource source(bytes);
        ASSERT_TRUE(source.Created());
        const ReadResult result = Read(source.Name());
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.bytes == bytes);
    }
    {
        // The name is the same and the pipe allows one instance, so the first source must be gone,
        // its thread joined, before this one is created.
        PipeSource source(bytes);
        ASSERT_TRUE(source.Created());
        const ReadResult result = Read(source.Name(), 10000);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_TOO_LARGE), result.error);
        EXPECT_TRUE(result.nullData);
    }
}

}  // namespace
}  // namespace tesk
