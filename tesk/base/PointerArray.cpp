#include "PointerArray.h"

#include "StringPair.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>


PointerArray::PointerArray(const PointerArray& other)
{
    if (other.m_count <= 0)
        return;
    auto* items = static_cast<void**>(std::malloc(static_cast<size_t>(other.m_count) * sizeof(void*)));
    if (!items)
        return;
    std::memcpy(items, other.m_items, static_cast<size_t>(other.m_count) * sizeof(void*));
    m_items = items;
    m_count = other.m_count;
    m_capacity = other.m_count;
}

PointerArray::~PointerArray()
{
    FreeStorage();
}

bool PointerArray::EnsureCapacity(int32_t needed)
{
    if (needed <= m_capacity)
        return true;
    const int64_t grown = std::max<int64_t>({2 * static_cast<int64_t>(m_capacity), needed, 4});
    if (grown > INT32_MAX || static_cast<uint64_t>(grown) > SIZE_MAX / sizeof(void*))
        return false;
    auto* items = static_cast<void**>(std::malloc(static_cast<size_t>(grown) * sizeof(void*)));
    if (!items)
        return false;
    if (m_count > 0)
        std::memcpy(items, m_items, static_cast<size_t>(m_count) * sizeof(void*));
    std::free(m_items);
    m_items = items;
    m_capacity = static_cast<int32_t>(grown);
    return true;
}

bool PointerArray::Insert(void* item, int32_t index)
{
    if (m_count == INT32_MAX || !EnsureCapacity(m_count + 1))
        return false;
    if (index < 0 || index > m_count)
        index = m_count;
    std::memmove(m_items + index + 1, m_items + index, static_cast<size_t>(m_count - index) * sizeof(void*));
    m_items[index] = item;
    ++m_count;
    return true;
}

void* PointerArray::RemoveAt(int32_t index)
{
    if (!m_items || index < 0 || index >= m_count)
        return nullptr;
    void* item = m_items[index];
    std::memmove(m_items + index, m_items + index + 1, static_cast<size_t>(m_count - index - 1) * sizeof(void*));
    --m_count;
    return item;
}

void* PointerArray::Remove(void* item)
{
    const int32_t index = IndexOf(item);
    return index >= 0 ? RemoveAt(index) : nullptr;
}

void* PointerArray::At(int32_t index) const
{
    return m_items && index >= 0 && index < m_count ? m_items[index] : nullptr;
}

int32_t PointerArray::IndexOf(const void* item) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_items[i] == item)
            return i;
    }
    return -1;
}

int32_t PointerArray::FindIndex(const void* key, Comparator comparator) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (comparator(key, m_items[i]) == 0)
            return i;
    }
    return -1;
}

void PointerArray::FreeStorage()
{
    // Other code lays records over these three fields.
    static_assert(offsetof(PointerArray, m_count) == 0, "count first");
    static_assert(offsetof(PointerArray, m_capacity) == 4, "capacity second");
    static_assert(offsetof(PointerArray, m_items) == 8, "items third");
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void PointerArray::DeleteStringPairs()
{
    for (int32_t i = 0; i < m_count; ++i)
        delete static_cast<StringPair*>(m_items[i]);
    m_count = 0;
}
