/*
 * Gives Windows resources an owner that releases them at the end of its scope. UniqueHandle holds
 * one value and leaves to its traits type what counts as empty and which function closes it, so a
 * new kind of handle needs just a new traits type. Ownership moves by release and reset, on which
 * the move operations are built. CriticalSectionLock does the same for entering and leaving a
 * critical section.
 */
#pragma once

#include <windows.h>

#include <utility>

// One move-only owner for every kind of handle; a traits type per kind says
// what the empty value is and how the handle is released.
template <class Traits>
class UniqueHandle {
public:
    using pointer = typename Traits::pointer;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(pointer value) noexcept : value_(value) {}
    ~UniqueHandle() { reset(); }

    // The source is left with the empty value, so its destructor closes nothing.
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    pointer get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return Traits::IsValid(value_); }

    // The caller takes over closing the returned value.
    pointer release() noexcept { return std::exchange(value_, Traits::Invalid()); }
    void reset(pointer value = Traits::Invalid()) noexcept
    {
        // The new value is in place before the old one is closed. Do not pass the value already
        // held: it would be closed and kept.
        pointer old = std::exchange(value_, value);
        if (Traits::IsValid(old))
            Traits::Close(old);
    }
    // For out-parameters of the Windows functions that create the handle.
    pointer* put() noexcept
    {
        // The function called next overwrites the value directly, so whatever is still held must
        // be closed first or it would leak.
        reset();
        return &value_;
    }

private:
    pointer value_ = Traits::Invalid();
};

struct KernelHandleTraits {
    using pointer = HANDLE;
    static pointer Invalid() noexcept { return nullptr; }
    // Windows functions report failure with either value, so neither is passed to CloseHandle.
    static bool IsValid(pointer h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(pointer h) noexcept { ::CloseHandle(h); }
};

// CreateFileW answers INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
    using pointer = HANDLE;
    static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(pointer h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(pointer h) noexcept { ::CloseHandle(h); }
};

struct RegKeyTraits {
    using pointer = HKEY;
    static pointer Invalid() noexcept { return nullptr; }
    static bool IsValid(pointer h) noexcept { return h != nullptr; }
    static void Close(pointer h) noexcept { ::RegCloseKey(h); }
};

struct ModuleTraits {
    using pointer = HMODULE;
    static pointer Invalid() noexcept { return nullptr; }
    static bool IsValid(pointer h) noexcept { return h != nullptr; }
    static void Close(pointer h) noexcept { ::FreeLibrary(h); }
};

// For memory the caller must give to LocalFree, such as the result of ConvertStringSidToSidW.
struct LocalMemoryTraits {
    using pointer = HLOCAL;
    static pointer Invalid() noexcept { return nullptr; }
    static bool IsValid(pointer h) noexcept { return h != nullptr; }
    static void Close(pointer h) noexcept { ::LocalFree(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
using UniqueRegKey = UniqueHandle<RegKeyTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;

// Holds a critical section for one scope.
class CriticalSectionLock {
public:
    // The section must be initialized already and outlive the lock, which keeps just a reference.
    // The same thread may nest locks on one section.
    explicit CriticalSectionLock(CRITICAL_SECTION& section) noexcept : section_(section)
    {
        ::EnterCriticalSection(&section_);
    }
    ~CriticalSectionLock() { ::LeaveCriticalSection(&section_); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& section_;
};
