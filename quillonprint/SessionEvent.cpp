#include "quillonprint/SessionEvent.h"

namespace {

HANDLE volatile g_sessionEvent = nullptr;

}  // namespace

HANDLE GetSessionEvent()
{
    return g_sessionEvent;
}

void SetSessionEvent(HANDLE event)
{
    g_sessionEvent = event;
}
