#include "quillonprint/SessionEvent.h"

#include <atomic>

namespace {

// Published by the UI thread, read by the worker before each of its waits.
std::atomic<HANDLE> g_sessionEvent {nullptr};

}  // namespace

HANDLE GetSessionEvent()
{
    return g_sessionEvent.load();
}

void SetSessionEvent(HANDLE event)
{
    g_sessionEvent.store(event);
}
