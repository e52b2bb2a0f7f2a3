#pragma once

// A growable array of trivially copyable items whose operations report
// failure instead of throwing, for the work stacks of the expression walks.
// It holds no references: what the items point to is the owner's business.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tesk {

template <class T>
class GrowableArray {
    static_assert(std::is_trivially_copyable<T>::value, "items are moved with memcpy");

public:
    GrowableArray() = default;
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;
    ~GrowableArray() { HeapFree(GetProcessHeap(), 0, items_); }

    int32_t GetCount() const { return count_; }
    // How many items fit without growing.
    int32_t GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }
    T& operator[](int32_t index) { return items_[index]; }
    const T& operator[](int32_t index) const { return items_[index]; }
    T& Back() { return items_[count_ - 1]; }

    bool Reserve(int32_t needed)
    {
        if (needed <= capacity_)
            return true;
        int64_t grown = capacity_ < 8 ? 8 : 2 * static_cast<int64_t>(capacity_);
        if (grown < needed)
            grown = needed;
        if (grown > INT32_MAX / static_cast<int64_t>(sizeof(T)))
            return false;
        const SIZE_T bytes = static_cast<SIZE_T>(grown) * sizeof(T);
        void* items = items_ ? HeapReAlloc(GetProcessHeap(), 0, items_, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
        if (!items)
            return false;
        items_ = static_cast<T*>(items);
        capacity_ = static_cast<int32_t>(grown);
        return true;
    }

    bool Push(const T& item)
    {
        if (count_ == capacity_ && !Reserve(count_ + 1))
            return false;
        items_[count_++] = item;
        return true;
    }

    T Pop() { return items_[--count_]; }
    void Truncate(int32_t count)
    {
        if (count < count_)
            count_ = count;
    }

    // Empties the array and gives its storage back to the heap.
    void FreeStorage()
    {
        HeapFree(GetProcessHeap(), 0, items_);
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

private:
    T* items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

}  // namespace tesk
