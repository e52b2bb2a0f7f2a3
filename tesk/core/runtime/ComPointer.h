#pragma once

// One owned reference to a COM interface, released with the holder.

#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace tesk {

// Stores a new pointer in place of an old one: AddRef the new one first, so
// assigning an object to itself through another pointer never frees it.
template <class T>
void AssignComPointer(T*& slot, T* pointer)
{
    if (slot == pointer)
        return;
    if (pointer)
        pointer->AddRef();
    T* old = std::exchange(slot, pointer);
    if (old)
        old->Release();
}

template <class T>
class ComPointer {
public:
    ComPointer() noexcept = default;
    // Takes a reference of its own (AddRef).
    explicit ComPointer(T* pointer) noexcept { AssignComPointer(pointer_, pointer); }
    ComPointer(const ComPointer& other) noexcept { AssignComPointer(pointer_, other.pointer_); }
    ComPointer& operator=(const ComPointer& other) noexcept
    {
        AssignComPointer(pointer_, other.pointer_);
        return *this;
    }
    ~ComPointer() { AssignComPointer<T>(pointer_, nullptr); }

    void Assign(T* pointer) { AssignComPointer(pointer_, pointer); }
    // Takes over a reference the caller already holds (out-parameters).
    T** Put()
    {
        Assign(nullptr);
        return &pointer_;
    }
    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    T* pointer_ = nullptr;
};

// True when both are the same COM object (equal IUnknown identities); two
// null pointers are the same.
bool IsSameComObject(IUnknown* a, IUnknown* b);

}  // namespace tesk
