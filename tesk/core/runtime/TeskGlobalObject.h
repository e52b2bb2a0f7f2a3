#pragma once

// A process-wide framework object built on first use and destroyed by the
// application's exit clean-up, after which a later use builds a new one.
// Declared at namespace scope it is zero-initialised storage: no static
// constructor or destructor runs for it.

#include "tesk/base/TeskApplication.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace tesk {

constexpr int32_t kTeskGlobalObjectConstructed = 7121976;

template <class T>
class TeskGlobalObject {
    static_assert(std::is_nothrow_default_constructible<T>::value, "built where no exception may escape");

public:
    // The object, built on first use. Without an application object the
    // clean-up cannot be registered and the object lives until the process ends.
    T& Get()
    {
        if (constructed_ != kTeskGlobalObjectConstructed) {
            new (storage_) T();
            constructed_ = kTeskGlobalObjectConstructed;
            TeskApplication::RegisterCleanup(&TeskGlobalObject::Destroy, this);
        }
        return *reinterpret_cast<T*>(storage_);
    }

    bool IsConstructed() const { return constructed_ == kTeskGlobalObjectConstructed; }

private:
    static void Destroy(void* data)
    {
        auto* self = static_cast<TeskGlobalObject*>(data);
        if (self->constructed_ != kTeskGlobalObjectConstructed)
            return;
        reinterpret_cast<T*>(self->storage_)->~T();
        for (unsigned char& byte : self->storage_)
            byte = 0;
        self->constructed_ = 0;
    }

    alignas(T) unsigned char storage_[sizeof(T)];
    int32_t constructed_;
};

}  // namespace tesk
