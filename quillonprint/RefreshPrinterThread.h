#pragma once

// The worker that keeps refreshes coming: while the session event is set it
// posts the refresh message to the listener window, then sleeps 5 seconds
// (pumping its own queue). It never waits for a refresh to finish.

#include <windows.h>

#include "tesk/base/BackgroundThread.h"

class RefreshPrinterThread : public tesk::BackgroundThread {
public:
    explicit RefreshPrinterThread(HWND listenerWindow) : listenerWindow_(listenerWindow) {}

    static constexpr DWORD kRefreshPeriodMs = 5000;

protected:
    HRESULT Run() override;

private:
    HWND listenerWindow_;
};
