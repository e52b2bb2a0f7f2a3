#include "tesk/core/runtime/ReadWholeFile.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <algorithm>

namespace tesk {

namespace {

constexpr uint64_t kInitialCapacity = 4096;
// ReadFile takes a 32-bit count; stay well below it.
constexpr uint64_t kLargestRead = 1u << 30;

}  // namespace

void FreeWholeFileData(const void* data)
{
    if (data)
        HeapFree(GetProcessHeap(), 0, const_cast<void*>(data));
}

bool ReadWholeFile(const wchar_t* path, const void** data, int32_t* size)
{
    return ReadWholeFile(path, data, size, kReadWholeFileLimit);
}

bool ReadWholeFile(const wchar_t* path, const void** data, int32_t* size, uint32_t limit)
{
    *data = nullptr;
    *size = 0;
    limit = std::min(limit, kReadWholeFileLimit);

    win32::UniqueKernelHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;

    // The reported size is only a first guess (the file may change while it is
    // read, devices report 0): the loop reads until ReadFile gives nothing.
    LARGE_INTEGER reported {};
    uint64_t expected = 0;
    if (GetFileSizeEx(file.get(), &reported) && reported.QuadPart > 0)
        expected = static_cast<uint64_t>(reported.QuadPart);
    if (expected > limit) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }

    HANDLE heap = GetProcessHeap();
    // One unit more than the file holds, so the read that finds the end needs no growth.
    uint64_t capacity = std::max(expected + 1, kInitialCapacity);
    capacity = std::min<uint64_t>(capacity, uint64_t {limit} + 1);
    auto* buffer = static_cast<unsigned char*>(HeapAlloc(heap, 0, static_cast<SIZE_T>(capacity)));
    if (!buffer) {
        SetLastError(ERROR_OUTOFMEMORY);
        return false;
    }

    uint64_t used = 0;
    DWORD error = ERROR_SUCCESS;
    for (;;) {
        if (used == capacity) {
            if (capacity > limit) {
                error = ERROR_FILE_TOO_LARGE;
                break;
            }
            const uint64_t grown = std::min<uint64_t>(capacity * 2, uint64_t {limit} + 1);
            void* larger = HeapReAlloc(heap, 0, buffer, static_cast<SIZE_T>(grown));
            if (!larger) {
                error = ERROR_OUTOFMEMORY;
                break;
            }
            buffer = static_cast<unsigned char*>(larger);
            capacity = grown;
        }
        const DWORD request = static_cast<DWORD>(std::min(capacity - used, kLargestRead));
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer + used, request, &read, nullptr)) {
            error = GetLastError();
            // A pipe tells its end this way, not with a read of 0 bytes.
            if (error == ERROR_BROKEN_PIPE) {
                error = ERROR_SUCCESS;
                break;
            }
            if (error == ERROR_SUCCESS)
                error = ERROR_READ_FAULT;
            break;
        }
        if (read == 0)
            break;
        used += read;
    }

    file.reset();  // before the last error is set: closing may touch it
    if (error != ERROR_SUCCESS || used == 0) {
        HeapFree(heap, 0, buffer);
        SetLastError(error);
        return error == ERROR_SUCCESS;
    }
    *data = buffer;
    *size = static_cast<int32_t>(used);  // used <= limit <= kReadWholeFileLimit
    SetLastError(ERROR_SUCCESS);
    return true;
}

}  // namespace tesk
