/*
 * Enters a critical section on construction and leaves it on destruction, so a return or a throw
 * unlocks it too.
 */
#pragma once

#include <windows.h>

namespace win32 {

// Holds a critical section for one scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CRITICAL_SECTION& section) noexcept : section_(section)
    {
        ::EnterCriticalSection(&section_);
    }
    ~CriticalSectionLock() { ::LeaveCriticalSection(&section_); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    // A reference: the section must be initialized beforehand and outlive the lock.
    CRITICAL_SECTION& section_;
};

}  // namespace win32
